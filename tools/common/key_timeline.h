// The key timeline lives with the game's demos; the tools know it by these names.
#pragma once
#include "settings/key_timeline.h"

namespace tools {

using krolan::EventActivate;
using krolan::EventClose;
using krolan::EventDeactivate;
using krolan::KeyCodeOf;
using krolan::KeyTimeline;
using krolan::TimelineEvent;
using krolan::TimelineLine;

}  // namespace tools
