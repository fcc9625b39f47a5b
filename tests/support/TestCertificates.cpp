/*
 * Makes a throwaway P-256 certificate authority and a server certificate signed by it, then writes
 * both certificates and the server's key as PEM files. NewCert fills in the fields the two
 * certificates share, AddExtension adds the extensions, and MakeTestCertificates sets the issuer
 * and signs. The authority has to be complete first, because the server certificate copies its
 * subject name and key identifier. OpenSSL objects and open files are held by unique_ptr, so an
 * early return releases them.
 */
#include "tests/support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace TestSupport {
namespace {

// One deleter for four types, chosen by overload on the pointer. unique_ptr skips the call for
// null, so fclose does not get a null file when fopen fails.
struct Free {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;

bool IsAddress(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if ((c < '0' || c > '9') && c != '.') return false;
    return true;
}

// The context lets OpenSSL work out values such as "hash" and "keyid:always" from the subject's
// and issuer's certificates. X509_add_ext stores a copy, so ext is still freed here.
bool AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, Free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

Cert NewCert(EVP_PKEY* key, const std::string& commonName, long serial) {
    Cert cert(X509_new());
    if (!cert) return nullptr;
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    return cert;
}

template <class Write>
bool WriteFile(const std::string& path, Write write) {
    std::unique_ptr<std::FILE, Free> f(std::fopen(path.c_str(), "w"));
    return f && write(f.get()) == 1;
}

}  // namespace

TestCertificates MakeTestCertificates(const std::string& dir, const std::string& stem, const std::vector<std::string>& names) {
    const Key caKey(EVP_EC_gen("P-256"));
    const Key serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) return {};
    // The authority: self-signed, allowed to sign certificates.
    const Cert ca = NewCert(caKey.get(), stem + " test authority", 1);
    // The key is already set by NewCert, which the "hash" identifier needs. Signing comes last
    // because the signature covers the fields and extensions before it.
    if (!ca || X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get())) != 1 ||
        !AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
        !AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash") ||
        X509_sign(ca.get(), caKey.get(), EVP_sha256()) <= 0)
        return {};
    // The server: the names as its subject alternative names.
    std::string alt;
    for (const std::string& n : names) alt += (alt.empty() ? "" : ",") + std::string(IsAddress(n) ? "IP:" : "DNS:") + n;
    const Cert server = NewCert(serverKey.get(), names.empty() ? std::string("server") : names.front(), 2);
    if (!server || X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get())) != 1 ||
        !AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth") ||
        (!alt.empty() && !AddExtension(server.get(), ca.get(), NID_subject_alt_name, alt)) ||
        !AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always") ||
        X509_sign(server.get(), caKey.get(), EVP_sha256()) <= 0)
        return {};
    TestCertificates out{dir + "/" + stem + "-ca.pem", dir + "/" + stem + "-cert.pem", dir + "/" + stem + "-key.pem"};
    // The chain stops at the first file that fails, and the caller then gets empty paths.
    const bool written =
        WriteFile(out.caFile, [&](std::FILE* f) { return PEM_write_X509(f, ca.get()); }) &&
        WriteFile(out.certFile, [&](std::FILE* f) { return PEM_write_X509(f, server.get()); }) &&
        WriteFile(out.keyFile, [&](std::FILE* f) {
            return PEM_write_PrivateKey(f, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
        });
    return written ? out : TestCertificates{};
}

}  // namespace TestSupport
