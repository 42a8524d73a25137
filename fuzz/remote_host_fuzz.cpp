// Feeds arbitrary Host and Origin headers to the remote's host rule: it must survive anything, and
// what it lets through must be a host this computer answers to and a page of its own.
#include "remote/HostRule.h"

#include <QHostAddress>
#include <QHostInfo>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

} // namespace

// The input is a Host header, a line feed, and an Origin header.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = bytes.indexOf('\n');
    const QByteArray host = split < 0 ? bytes : bytes.left(split);
    const QByteArray origin = split < 0 ? QByteArray() : bytes.mid(split + 1);

    const QString name = remote::hostOfHeader(host);
    require(name.size() <= host.size(), "a host longer than its header");
    if (remote::hostAllowed(name)) {
        const QString local = QHostInfo::localHostName();
        require(!QHostAddress(name).isNull() || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
                    name.startsWith(local, Qt::CaseInsensitive),
                "allowed a host that is neither an address nor this computer's name");
    }
    if (!origin.isEmpty() && remote::originAllowed(origin, host)) {
        require(origin.left(5).toLower() == "http:", "allowed an origin that is not plain http");
        require(!name.isEmpty(), "allowed an origin for a request without a host");
    }
    return 0;
}
