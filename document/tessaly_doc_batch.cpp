// The batch-resize family of the document.
#include "document/tessaly_doc.h"

void CTessalyDoc::RegisterBatchCommands() {}
