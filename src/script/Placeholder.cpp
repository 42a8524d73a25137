// Placeholders until the script operations are built.
#include "app/frmMain.h"
#include "prompt/frmPrompt.h"
#include "script/EndMarker.h"
#include "script/SaveScript.h"

namespace Module1 {
void AppendEndMarker() {}
void SaveScript() {}
} // namespace Module1

void frmMain::NewFile() {}
void frmMain::OpenScript() {}
void frmMain::LoadDemonstration() {}
void frmPrompt::cmdOpen_Click() {}
void frmPrompt::cmdSave_Click() { Module1::SaveScript(); }
