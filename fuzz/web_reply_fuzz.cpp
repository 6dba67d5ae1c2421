// Reads arbitrary bytes as the web site's token reply and the pixiv Sketch
// post reply. Nothing may crash; a token comes only out of an object and an
// address only out of an object inside an object.
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "net/web_client.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QByteArray token = VornelNet::tokenOfReply(body);
    Check(token.isEmpty() || body.contains('{'));
    const QByteArray redirect = VornelNet::redirectOfReply(body);
    Check(redirect.isEmpty() || body.count('{') >= 2);
    return 0;
}
