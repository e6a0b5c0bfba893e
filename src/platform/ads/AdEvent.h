#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pelora::ads {

// An event of an ad or an ad component, as the networks' SDKs offer them: any number of
// handlers, added with += (which returns an id for remove) and called in the order they were
// added. A handler may remove itself or others while the event is raised.
template <class... A>
class AdEvent {
public:
    using Handler = std::function<void(A...)>;

    int operator+=(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void remove(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }

    void operator()(A... args) const {
        std::vector<int> ids;
        for (auto& e : handlers_) ids.push_back(e.id);
        for (int id : ids) {
            Handler h;
            for (auto& e : handlers_)
                if (e.id == id) h = e.handler;
            if (h) h(args...);
        }
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

// Callbacks made through a guard do nothing once the guard is gone. A component keeps one as
// a member and wraps the completion callbacks of its requests with it, so an answer that
// arrives after the component was destroyed finds nobody home instead of a dangling pointer.
// The check runs where the callback runs: on the main loop.
class CallbackGuard {
public:
    template <class F>
    auto operator()(F f) const {
        return [alive = std::weak_ptr<const int>(token_), f = std::move(f)](auto&&... args) mutable {
            if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }
    // Drops every callback made so far (a component starting over).
    void reset() { token_ = std::make_shared<const int>(0); }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

// What a component has subscribed to events of another object, so that it can take it all
// back when it goes. Unsubscribe only while the events' owner still lives.
class AdSubscriptions {
public:
    template <class... A, class F>
    void add(AdEvent<A...>& event, F handler) {
        int id = event += std::move(handler);
        undo_.push_back([&event, id] { event.remove(id); });
    }
    void unsubscribe() {
        for (auto& u : undo_) u();
        undo_.clear();
    }
    // The events' owner is gone (and its events with it).
    void forget() { undo_.clear(); }
    bool empty() const { return undo_.empty(); }

private:
    std::vector<std::function<void()>> undo_;
};

}  // namespace pelora::ads
