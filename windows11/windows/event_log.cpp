#include "windows11/windows/event_log.h"

#include <memory>
#include <vector>

#include "platform/windows/system_library.h"
#include "windows11/windows/windows_facts.h"

namespace velmora::windows11 {

namespace {

// The System log's events about the 2023 certificates (source TPM-WMI), newest first.
constexpr wchar_t kCertificateEventQuery[] =
    L"*[System[Provider[@Name='Microsoft-Windows-TPM-WMI'] and "
    L"(EventID=1801 or EventID=1802 or EventID=1803 or EventID=1808)]]";
constexpr DWORD kEventWaitMs = 5000;

}  // namespace

TEventLogApi SystemEventLogApi() {
  TEventLogApi api;
  api.query = platform::SystemFunction<decltype(api.query)>(L"wevtapi.dll", "EvtQuery");
  api.next = platform::SystemFunction<decltype(api.next)>(L"wevtapi.dll", "EvtNext");
  api.render = platform::SystemFunction<decltype(api.render)>(L"wevtapi.dll", "EvtRender");
  api.close = platform::SystemFunction<decltype(api.close)>(L"wevtapi.dll", "EvtClose");
  return api;
}

std::optional<TSecureBootEvent> NewestCertificateEvent(const TEventLogApi& api,
                                                       std::string& unknown) {
  if (!api.query || !api.next || !api.render || !api.close) {
    unknown = "este Windows no tiene el registro de eventos de Windows Vista y posteriores";
    return std::nullopt;
  }
  const auto refused = [&unknown](const char* step) {
    unknown = std::string("el registro de eventos no ha respondido (") + step + ", error " +
              std::to_string(GetLastError()) + ")";
    return std::nullopt;
  };
  struct TCloser {
    decltype(api.close) close;
    void operator()(EVT_HANDLE handle) const { close(handle); }
  };
  using TEventHandle = std::unique_ptr<void, TCloser>;
  const TEventHandle results(api.query(nullptr, L"System", kCertificateEventQuery,
                                       EvtQueryChannelPath | EvtQueryReverseDirection),
                             TCloser{api.close});
  if (!results) {
    return refused("EvtQuery");
  }
  EVT_HANDLE found = nullptr;
  DWORD returned = 0;
  if (!api.next(results.get(), 1, &found, kEventWaitMs, 0, &returned) || returned != 1) {
    if (GetLastError() == ERROR_NO_MORE_ITEMS) {
      return std::nullopt;  // the log answered: no such event
    }
    return refused("EvtNext");
  }
  const TEventHandle event(found, TCloser{api.close});
  DWORD used = 0;
  DWORD properties = 0;
  if (api.render(nullptr, event.get(), EvtRenderEventXml, 0, nullptr, &used, &properties) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER || used == 0 || used > kLargestEventXml) {
    return refused("EvtRender");
  }
  std::vector<wchar_t> xml(used / sizeof(wchar_t) + 1, L'\0');
  if (!api.render(nullptr, event.get(), EvtRenderEventXml, used, xml.data(), &used, &properties)) {
    return refused("EvtRender");
  }
  // The parts read are ASCII; anything else stays out of them.
  std::string text;
  for (std::size_t i = 0; i < xml.size() && xml[i] != L'\0'; ++i) {
    text.push_back(xml[i] < 0x80 ? static_cast<char>(xml[i]) : '?');
  }
  auto decoded = SecureBootEventFromXml(text);
  if (!decoded) {
    unknown = "el registro de eventos dio un evento sin n\u00famero";
  }
  return decoded;
}

}  // namespace velmora::windows11
