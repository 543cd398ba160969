// Automation scripts: parsing (ScriptParser), references (ScriptReference), patterns
// (ScriptPattern) and running them against the engine (ScriptRunner).
#pragma once

#include "platform/automation/ScriptParser.h"
#include "platform/automation/ScriptPattern.h"
#include "platform/automation/ScriptReference.h"
#include "platform/automation/ScriptRunner.h"
