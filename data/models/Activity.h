#pragma once
// An activity record: three texts and two progress numbers whose meaning belongs
// to the game that uses it.
#include <string>

namespace GameFramework {

class Activity {
public:
    std::string text1;
    std::string text2;
    std::string text3;
    int progress1 = 0;
    int progress2 = 0;
};

}  // namespace GameFramework
