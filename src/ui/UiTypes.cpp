#include "ui/UiTypes.h"

#include "framework/ModuleRegistry.h"
#include "ui/stock/AdLoadingWindow.h"
#include "ui/stock/DialogWindow.h"
#include "ui/stock/PopUpWindow.h"
#include "ui/stock/PrivacyPolicyWindow.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/WindowsManager.h"

namespace bm {

void RegisterUiTypes() {
    TypeRegistry::Get()
        .Add<RootCanvas>("UI.RootCanvas")
        .Add<TopBar>("UI.TopBar")
        .Add<WindowCover>("UI.WindowCover")
        .Add<PopUpWindow>("UI.PopUpWindow")
        .Add<PopUpMessage>("UI.PopUpMessage")
        .Add<DialogWindow>("UI.DialogWindow")
        .Add<PrivacyPolicyWindow>("UI.PrivacyPolicyWindow")
        .Add<AdLoadingWindow>("UI.AdLoadingWindow");
    ModuleRegistry::Get().AddModule<WindowsManager, IWindowsManager>("UI.WindowsManager");
}

} // namespace bm
