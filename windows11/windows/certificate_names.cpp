// The certificate's name through CryptoAPI (Windows); crypt32, no KnownDLL, is
// loaded from the system folder when first needed.
#include <windows.h>

#include <wincrypt.h>

#include <string>

#include "platform/windows/system_library.h"
#include "platform/windows/text_encoding.h"
#include "windows11/signature_lists.h"

namespace velmora::windows11 {

// Looks up the three CryptoAPI functions, decodes the bytes into a certificate context and asks it
// for each name attribute in turn until one is not empty.
std::optional<std::string> CertificateCommonName(std::span<const std::uint8_t> der) {
  using TCreate = PCCERT_CONTEXT(WINAPI*)(DWORD, const BYTE*, DWORD);
  using TName = DWORD(WINAPI*)(PCCERT_CONTEXT, DWORD, DWORD, void*, LPWSTR, DWORD);
  using TFree = BOOL(WINAPI*)(PCCERT_CONTEXT);
  const auto create =
      platform::SystemFunction<TCreate>(L"crypt32.dll", "CertCreateCertificateContext");
  const auto name = platform::SystemFunction<TName>(L"crypt32.dll", "CertGetNameStringW");
  const auto free = platform::SystemFunction<TFree>(L"crypt32.dll", "CertFreeCertificateContext");
  // Checked before a context is created, so that none is made that could not be freed.
  if (!create || !name || !free) {
    return std::nullopt;
  }
  const PCCERT_CONTEXT certificate =
      create(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()));
  if (!certificate) {
    return std::nullopt;
  }
  std::wstring text;
  for (const char* attribute :
       {szOID_COMMON_NAME, szOID_ORGANIZATION_NAME, szOID_ORGANIZATIONAL_UNIT_NAME}) {
    std::string oid = attribute;  // the function takes it as a non-const pointer
    // Refilled on each pass, because the resize below shrinks the buffer to the last answer.
    text.assign(256, L'\0');
    const DWORD got = name(certificate, CERT_NAME_ATTR_TYPE, 0, oid.data(), text.data(),
                           static_cast<DWORD>(text.size()));
    // The returned count includes the terminating null: "Test CA" gives 8 and is cut to 7
    // characters, and a missing attribute gives 1 and becomes empty.
    text.resize(got > 0 ? got - 1 : 0);
    if (!text.empty()) {
      break;
    }
  }
  // The text is a copy of its own, so the context can go before the conversion. With no attribute
  // found, the result is an empty string, not none.
  free(certificate);
  return platform::WideToUtf8(text);
}

}  // namespace velmora::windows11
