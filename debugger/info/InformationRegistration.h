#pragma once
// The game information window and the information pages in the debugger's window
// table: "GameInfo" at its number, then the pages from the pages' number on, ten
// apart in their listed order.
namespace GameFramework {

void RegisterInformationWindows();

}  // namespace GameFramework
