#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace pelora {

class Engine;
class GameObject;

struct ScriptLine {
    int number = 0;
    std::string text;     // the line as written (without the comment)
    std::string command;  // "tap", "expect key", ...
    std::vector<std::string> args;
};

// Reads a script: one command a line, '#' starts a comment. A line that is not a command
// fails the whole script before anything runs; error is "LINE: TEXT: reason".
bool parseScript(const std::string& text, std::vector<ScriptLine>& out, std::string& error);

// Plays a script through the real input path, one step per frame. The program calls tick()
// before each engine update.
class ScriptRunner {
public:
    enum class State { Running, Done, Failed };
    ScriptRunner(Engine& engine, std::vector<ScriptLine> lines, std::string name);
    ~ScriptRunner();

    State tick();
    // "script.txt:12: tap Btn_Start: covered by 'Panel'"
    const std::string& failure() const { return failure_; }

    // Finds the item-bar slot that shows an item; the default looks for a tappable button whose
    // picture has that name.
    std::function<GameObject*(const std::string& identifier)> itemSlot;

private:
    bool run(const ScriptLine& l);  // false: failed; sets waiting_ when it needs frames
    bool fail(const ScriptLine& l, const std::string& why);
    bool tapObject(const ScriptLine& l, GameObject* o, const std::string& what);
    GameObject* defaultItemSlot(const std::string& id) const;

    Engine& engine_;
    std::vector<ScriptLine> lines_;
    std::string name_;
    size_t next_ = 0;
    bool waitFrame_ = false;
    double waitUntil_ = -1;
    std::string failure_;
    LogCapture log_;
};

}  // namespace pelora
