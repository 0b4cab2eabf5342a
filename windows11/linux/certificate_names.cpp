// The certificate's name through OpenSSL's libcrypto (Linux).
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <memory>

#include "windows11/signature_lists.h"

namespace velmora::windows11 {

namespace {

// The subject's first attribute of the kind `nid`, as UTF-8; empty when it has none.
std::string Attribute(const X509_NAME* subject, int nid) {
  // The search starts after the index given, so -1 includes the first entry. A negative result
  // means there is no such attribute.
  const int at = subject ? X509_NAME_get_index_by_NID(subject, nid, -1) : -1;
  if (at < 0) {
    return std::string();
  }
  const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, at));
  unsigned char* utf8 = nullptr;
  // On success OpenSSL allocates the buffer, which must be released with OPENSSL_free; on failure
  // the length is negative and there is nothing to release.
  const int length = value ? ASN1_STRING_to_UTF8(&utf8, value) : -1;
  if (length < 0) {
    return std::string();
  }
  std::string name(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(length));
  OPENSSL_free(utf8);
  return name;
}

}  // namespace

// None means the bytes do not decode as a certificate; an empty string means they do, but the
// subject has none of the three names tried.
std::optional<std::string> CertificateCommonName(std::span<const std::uint8_t> der) {
  // d2i_X509 advances the pointer it is given, so it gets a copy.
  const unsigned char* next = der.data();
  const std::unique_ptr<X509, decltype(&X509_free)> certificate(
      d2i_X509(nullptr, &next, static_cast<long>(der.size())), X509_free);
  if (!certificate) {
    return std::nullopt;
  }
  const X509_NAME* subject = X509_get_subject_name(certificate.get());
  for (const int nid : {NID_commonName, NID_organizationName, NID_organizationalUnitName}) {
    if (std::string name = Attribute(subject, nid); !name.empty()) {
      return name;
    }
  }
  return std::string();
}

}  // namespace velmora::windows11
