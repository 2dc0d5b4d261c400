// The editor commands of the document.
#include "document/tessaly_doc.h"

void CTessalyDoc::RegisterEditorCommands() {}
