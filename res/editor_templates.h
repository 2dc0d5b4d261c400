// Templates of the editor's dialogs: fill, composite picker and composite
// mode, the file dialog's information panel, the mask merge choice and the
// two photomosaic dialogs.
#pragma once

#include "platform/ui/dialog.h"
#include "res/editor_resource.h"

const lumareth::ui::DialogTemplate& FillTemplate();
const lumareth::ui::DialogTemplate& CompositeImageTemplate();
const lumareth::ui::DialogTemplate& CompositeModeTemplate();
const lumareth::ui::DialogTemplate& CustomFilePanelTemplate();
const lumareth::ui::DialogTemplate& OpenMaskTemplate();
const lumareth::ui::DialogTemplate& MosaicConditionTemplate();
const lumareth::ui::DialogTemplate& MosaicMaterialTemplate();
