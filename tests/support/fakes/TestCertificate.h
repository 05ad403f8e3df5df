#pragma once
// A self-signed certificate and its key made at test start, written as PEM files into a folder.
// The certificate names one subject-alternative name ("IP:127.0.0.1" or "DNS:other.example")
// and is its own CA: a client trusts it only through its CA-file setting.
#include <string>

namespace vorta::test {

struct TestCertificate {
    std::string certFile;
    std::string keyFile;
};

// Throws std::runtime_error when OpenSSL cannot make it.
TestCertificate makeTestCertificate(const std::string& folder, const std::string& name,
                                    const std::string& subjectAltName);

}  // namespace vorta::test
