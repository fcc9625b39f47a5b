#include "core/base/ObjectText.h"

#include "core/base/NumberFormat.h"

namespace GameFramework {

void AppendGeneral(std::string& out, double v, int digits) { NumberFormat::AppendGeneral(out, v, digits); }

}  // namespace GameFramework
