// The automation commands of the front end: driving the rewarded-video service
// ("ads ready yes|no", "ads finish", "ads close") and checking it ("expect-ads-shown N").
#pragma once

namespace fo {

class ScriptRunner;

void RegisterFrontEndCommands(ScriptRunner& runner);

}  // namespace fo
