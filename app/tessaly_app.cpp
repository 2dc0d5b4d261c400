/*
 * Runs startup in InitInstance. It stops when another instance holds the lock, records the start
 * folder, and registers resources and profile settings. It then builds the document template,
 * opens the first argument or a new document, and shows the main window. OnIdle brings that window
 * forward when a second start asks for it.
 */
#include "app/tessaly_app.h"

#include "dialogs/save_option_dialogs.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/main_frame.h"
#include "codec/ik5.h"
#include "document/tessaly_doc.h"
#include "res/resource.h"
#include "res/resources.h"
#include "res/string_table.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

CTessalyApp::CTessalyApp() {
  OnCommandId(ID_APP_ABOUT, &CTessalyApp::OnAppAbout);
  OnCommandId(ID_FILE_NEW, &CWinApp::OnFileNew);
  OnCommandId(ID_FILE_OPEN, &CWinApp::OnFileOpen);
}

CTessalyApp::~CTessalyApp() { CloseAllDocuments(); }

BOOL CTessalyApp::InitInstance() {
  // Another instance runs: ask it to come forward and end.
  if (instance_.Acquire() == SingleInstance::Result::kAlreadyRuns) {
    instance_.RequestRaise();
    return FALSE;
  }

  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  // If the current folder cannot be read, startFolder stays empty.
  startFolder = ec ? std::string() : cwd.string();

  lumareth::res::RegisterResources();
  SetRegistryKey(LoadStringResource(IDS_REGISTRY_KEY));
  LoadStdProfileSettings(4);

  AddDocTemplate(std::make_unique<CSingleDocTemplate>(
      IDR_MAINFRAME, [] { return std::make_unique<CTessalyDoc>(); },
      [] { return std::make_unique<CMainFrame>(); }));

  // The command line: no argument is a new document, otherwise the first one
  // is opened as the document.
  const std::string* first = m_arguments.empty() ? nullptr : &m_arguments.front();
  // Without a document or a main window, startup fails and main returns ExitInstance's code.
  if (!OpenDocumentFile(first) || !m_pMainWnd) return FALSE;

  m_pMainWnd->SetWindowText(kDisplayName);
  m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
  m_pMainWnd->UpdateWindow();
  m_pMainWnd->DragAcceptFiles(TRUE);
  LoadImagingLibraries();
  InstallSaveOptionDialogs();

  // Every argument is opened again, the first included.
  std::vector<std::string> arguments = m_arguments;
  for (const std::string& argument : arguments) OpenDocumentFile(&argument);
  return TRUE;
}

int CTessalyApp::ExitInstance() {
  FreeImagingLibraries();
  return CWinApp::ExitInstance();
}

BOOL CTessalyApp::OnIdle(long lCount) {
  BOOL more = CWinApp::OnIdle(lCount);
  // Raise requests from later starts are checked on every idle pass, and act only once the main
  // window exists.
  if (instance_.TakeRaiseRequests() > 0 && m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SetForegroundWindow();
  return more;
}

void CTessalyApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}
