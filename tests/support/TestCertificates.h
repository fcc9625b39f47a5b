#pragma once
// Certificates made at test time for local https servers: a certificate authority
// and a server certificate it signs, as PEM files. Nothing is kept between runs.
#include <string>
#include <vector>

namespace TestSupport {

struct TestCertificates {
    std::string caFile;    // the authority's certificate
    std::string certFile;  // the server's certificate
    std::string keyFile;   // the server's private key
};

// Writes "<stem>-ca.pem", "<stem>-cert.pem" and "<stem>-key.pem" into dir: a new
// authority and a server certificate for the names (a name of digits and dots is
// an IP address), valid from an hour ago for a day. Empty paths when OpenSSL
// fails.
TestCertificates MakeTestCertificates(const std::string& dir, const std::string& stem, const std::vector<std::string>& names);

}  // namespace TestSupport
