/*
 * Free-function front for NumberFormat::AppendGeneral; the arguments pass through in the same
 * order.
 */
#include "core/util/ObjectText.h"

#include "core/util/NumberFormat.h"

namespace GameFramework {

void AppendGeneral(std::string& out, double v, int digits) { NumberFormat::AppendGeneral(out, v, digits); }

}  // namespace GameFramework
