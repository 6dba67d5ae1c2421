#include "dialogs/dialog_tablet_api.h"

#include <algorithm>
#include <iterator>

namespace {

// The values of the buttons, in their order.
const int kApiValues[3] = {1, 2, 0};

} // namespace

DialogTabletAPI::DialogTabletAPI(QWidget* parent)
    : DialogChoice(parent, {QStringLiteral("PC + Pen Tablet"), QStringLiteral("Tablet PC"),
                            QStringLiteral("Touch PC + Pen Tablet")})
{
}

void DialogTabletAPI::setApi(int api)
{
    const int* found = std::find(std::begin(kApiValues), std::end(kApiValues), api);
    setCheckedIndex(found != std::end(kApiValues) ? static_cast<int>(found - kApiValues) : -1);
}

int DialogTabletAPI::api() const
{
    const int index = checkedIndex();
    return index >= 0 ? kApiValues[index] : -1;
}
