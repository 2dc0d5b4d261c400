// The composite runs of the document.
#include "document/tessaly_doc.h"

void CTessalyDoc::RegisterCompositeCommands() {}
