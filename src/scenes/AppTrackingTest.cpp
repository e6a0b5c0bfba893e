/*
 * Switches the popup off, if there is one, before asking the operating system for tracking
 * permission; the answer goes to the log and changes nothing else here.
 */
#include "scenes/AppTrackingTest.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

void AppTrackingTest::describe(ClassBuilder<AppTrackingTest>& c) {
    c.field("PopupCanvas", &AppTrackingTest::PopupCanvas).op("hogehoge", &AppTrackingTest::hogehoge);
}
PELORA_REGISTER(AppTrackingTest);

void AppTrackingTest::hogehoge() {
    if (PopupCanvas) PopupCanvas->SetActive(false);
    engine().os().RequestTrackingAuthorization(
        [](bool authorized) { Log(std::string("tracking authorization: ") + (authorized ? "authorized" : "denied")); });
}

}  // namespace pelora
