// The network part of the Qt bridge, apart so that only its users link
// Qt Network.
#include "_manga/image/qt_bridge.h"

#include <QtNetwork/QNetworkInterface>

namespace vask {

QString GetMacAddress()
{
    QString address;
    for (const QNetworkInterface& network : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = network.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && !flags.testFlag(QNetworkInterface::IsLoopBack)) {
            address = network.hardwareAddress();
        }
    }
    return address;
}

} // namespace vask
