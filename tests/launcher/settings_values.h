// The eight values the launcher's Save writes, in the order it writes them.
#pragma once

#include <vector>

#include "launcher/launcher_settings.h"

inline std::vector<UINT> LauncherSettingsValues(const CLauncherSettings& s)
{
    return {s.nScreen,
            s.nControler,
            s.anKeyboardTrigger[0],
            s.anKeyboardTrigger[1],
            s.anKeyboardTrigger[2],
            s.anGameControlerTrigger[0],
            s.anGameControlerTrigger[1],
            s.anGameControlerTrigger[2]};
}
