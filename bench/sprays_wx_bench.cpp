// The moving-spray dialog on the desktop backend: one paint of the dialog,
// which fills a 1920 × 1080 desktop, over the 24-megapixel frame: the
// picture scaled into its window, the spray computed pixel by pixel and the
// window brought up to date on the display; then the spray dialog's slowest
// preview (oil painting, radius 5) for comparison. Needs a display, for
// example:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/sprays_wx_bench [repeats]
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/bench_frame.h"
#include "dialogs/effects/moving_spray_dlg.h"
#include "dialogs/effects/spray_dlg.h"
#include "platform/ui/window.h"
#include "platform/wx/backend.h"
#include "platform/wx/services.h"
#include "res/effect_resource_sprays.h"

using namespace bench;

namespace {

// The toolkit's own repaint of what changed, done now.
void Flush() {
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive(); loop && !loop->IsYielding())
    loop->YieldFor(wxEVT_CATEGORY_ALL);
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = RepeatsArg(argc, argv);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lumareth_sprays_wx_bench";
  std::filesystem::create_directories(dir);
  KeepProfileUnder(dir);
  setenv("NO_AT_BRIDGE", "1", 1);
  wxApp::SetInstance(new wxApp);
  int toolkitArgc = 1;
  if (!wxEntryStart(toolkitArgc, argv)) {
    std::fprintf(stderr, "sprays_wx_bench: no display could be opened; run under xvfb-run\n");
    return 1;
  }
  {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    lumareth::ui::ResetWindowSystem();
    auto backend = std::make_unique<lumareth::wx::WxBackend>();
    auto services = std::make_unique<lumareth::wx::DesktopServices>();
    const CSize desk = lumareth::ui::GetDesktopSize();
    std::printf("desktop %ld x %ld, frame %d x %d, best of %d paints\n", static_cast<long>(desk.cx),
                static_cast<long>(desk.cy), kWidth, kHeight, repeats);
    const std::vector<BYTE> frame = MakeFrame();
    {
      CTessalyDoc doc;
      OpenFrame(doc, frame);
      for (int direction : {0, 4}) {
        CMovingSprayDlg dialog;
        const double t = PaintTime(repeats, dialog, [direction](CEffectDialog& d) {
          d.GetDlgItem(IDC_MOVING_DIRECTION)->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(direction));
          static_cast<CMovingSprayDlg&>(d).OnSelChangeDirection();
        }, Flush);
        std::printf("moving-spray dialog, direction %d: paint %9.2f ms\n", direction, t * 1e3);
      }
      CSprayDlg oil;
      oil.mode = 11;
      const double t = PaintTime(repeats, oil, [](CEffectDialog& d) {
        d.GetDlgItem(IDC_SPRAY_SLIDER1)->SendMessage(TBM_SETPOS, TRUE, 5);
      }, Flush);
      std::printf("spray dialog, oil painting r 5:  paint %9.2f ms\n", t * 1e3);
    }
    lumareth::ui::ResetWindowSystem();
    services.reset();
    backend.reset();
  }
  wxEntryCleanup();
  std::filesystem::remove_all(dir);
  return 0;
}
