#include "resources/reamwise/accelerators.h"

#include "resources/reamwise/command_ids.h"

const std::vector<Accelerator>& acceleratorResource(std::string_view name) {
    static const std::vector<Accelerator> kNone;
    static const std::vector<Accelerator> kMainAccelTable = {
        {VK_F1, 0, IDM_ABOUT},
        {VK_F4, kAccelAlt, IDM_EXIT},
        {VK_F2, kAccelControl | kAccelAlt | kAccelShift, IDM_PRINT},
        {VK_F12, kAccelControl | kAccelShift, IDM_PRINT},
        {VK_INSERT, 0, IDM_SELECT},
        {VK_F2, kAccelControl | kAccelAlt, IDM_SELECT},
        {VK_F12, kAccelControl, IDM_SELECT},
        {VK_DELETE, 0, IDM_DESELECT},
        {VK_F2, kAccelControl, IDM_PREVIEW},
    };
    return name == "MainAccelTable" ? kMainAccelTable : kNone;
}
