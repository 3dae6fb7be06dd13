/*
 * Sets whichever captions are wired, using the language current at start.
 */
#include "text/CNbtn.h"

#include "text/Lang.h"

void CNbtn::Start() {
    if (UpgradeTXT) UpgradeTXT->text = Lang::Instance().getWord("UPGRADE");
    if (WatchTXT) WatchTXT->text = Lang::Instance().getWord("WATCH");
}
