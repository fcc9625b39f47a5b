#pragma once
// An https server for tests on the loopback address (cpp-httplib on its own
// thread) with a certificate made at test time. Add routes through server(), then
// Start; the destructor stops it.
#include <httplib.h>

#include <string>

#include "tests/support/LoopbackServer.h"
#include "tests/support/TestCertificates.h"

namespace TestSupport {

class HttpsTestServer : public LoopbackServer<httplib::SSLServer> {
public:
    // One request per connection, so that stopping never waits for an idle
    // connection kept open by the client.
    explicit HttpsTestServer(const TestCertificates& certs)
        : LoopbackServer<httplib::SSLServer>(certs.certFile.c_str(), certs.keyFile.c_str()) {
        server().set_keep_alive_max_count(1);
        server().set_read_timeout(1, 0);
    }
    // Listens on 127.0.0.1 at the port (0: a free one); false when the certificate
    // did not load or the port cannot be bound.
    bool Start(int port = 0) { return server().is_valid() && LoopbackServer<httplib::SSLServer>::Start(port); }
};

}  // namespace TestSupport
