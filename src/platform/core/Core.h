// The engine core as the game sees it: objects and their placement, components and their
// lifecycle, scenes and the frame, timed routines, messages by name and field descriptions.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldData.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputText.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/Log.h"
#include "platform/core/Message.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/core/Transform.h"
