#include "ui/win32/Peers.h"

#include "ui/win32/Buttons.h"
#include "ui/win32/ChartPeer.h"
#include "ui/win32/Containers.h"
#include "ui/win32/Edits.h"
#include "ui/win32/ListViews.h"
#include "ui/win32/Lists.h"
#include "ui/win32/Progress.h"
#include "ui/win32/Statics.h"
#include "ui/win32/Tabs.h"

#include <stdexcept>

namespace ui::win32 {

std::unique_ptr<ui::ControlPeer> MakePeer(ui::Control& control, HWND parent, FormContext& context) {
    switch (control.kind()) {
        case ui::Kind::Button:
        case ui::Kind::OwnerDrawButton: return std::make_unique<ButtonPeer>(static_cast<ui::Button&>(control), parent, context);
        case ui::Kind::Label: return std::make_unique<LabelPeer>(static_cast<ui::Label&>(control), parent, context);
        case ui::Kind::Edit: return std::make_unique<EditPeer>(static_cast<ui::Edit&>(control), parent, context);
        case ui::Kind::Memo: return std::make_unique<MemoPeer>(static_cast<ui::Memo&>(control), parent, context);
        case ui::Kind::GroupBox:
        case ui::Kind::Panel: return std::make_unique<ContainerPeer>(control, parent, context);
        case ui::Kind::Bevel: return std::make_unique<BevelPeer>(static_cast<ui::Bevel&>(control), parent, context);
        case ui::Kind::Shape: return std::make_unique<ShapePeer>(static_cast<ui::Shape&>(control), parent, context);
        case ui::Kind::Image: return std::make_unique<ImagePeer>(static_cast<ui::Image&>(control), parent, context);
        case ui::Kind::CheckListBox:
            return std::make_unique<CheckListBoxPeer>(static_cast<ui::CheckListBox&>(control), parent, context);
        case ui::Kind::ProgressBar:
            return std::make_unique<ProgressBarPeer>(static_cast<ui::ProgressBar&>(control), parent, context);
        case ui::Kind::TabControl:
            return std::make_unique<TabControlPeer>(static_cast<ui::TabControl&>(control), parent, context);
        case ui::Kind::TabPage: return std::make_unique<TabPagePeer>(static_cast<ui::TabPage&>(control), parent, context);
        case ui::Kind::Chart: return MakeChartPeer(static_cast<ui::Chart&>(control), parent, context);
        case ui::Kind::ListView: return std::make_unique<ListViewPeer>(static_cast<ui::ListView&>(control), parent, context);
        case ui::Kind::Form: break;
    }
    throw std::logic_error("a form has no control peer");
}

}  // namespace ui::win32
