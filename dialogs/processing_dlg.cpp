/*
 * Builds the modeless progress dialog for a frame or a view owner. Stop sends that owner a
 * synchronous end message, with the frame preferred; an owner whose window is gone gets nothing.
 */
#include "dialogs/processing_dlg.h"

#include "res/resource.h"

CProcessingDlg::CProcessingDlg(CWnd* owner) : CDialog(IDD_PROCESSING), ownerFrame(owner) {
  OnCommandId(IDC_STOP, BN_CLICKED, &CProcessingDlg::OnStop);
}

CProcessingDlg::CProcessingDlg(ForView, CWnd* owner) : CDialog(IDD_PROCESSING), ownerView(owner) {
  OnCommandId(IDC_STOP, BN_CLICKED, &CProcessingDlg::OnStop);
}

void CProcessingDlg::OnStop() {
  // Synchronous: the run flag is already clear when the send returns.
  if (ownerFrame && ownerFrame->m_hWnd)
    ownerFrame->SendMessage(WM_PROCESSING_END);
  else if (ownerView && ownerView->m_hWnd)
    ownerView->SendMessage(WM_PROCESSING_END_VIEW);
}
