// The System log's newest event about the 2023 Secure Boot certificates, through the
// event log API of Vista and later (wevtapi.dll). The API comes in as its four
// functions, looked up at run time by SystemEventLogApi(), so that a Windows without it
// (XP), or with a stub of it (Wine's), leaves the event unknown with its reason; tests
// hand in functions that answer as Windows documents it where Wine cannot.
#pragma once

#include <windows.h>

#include <winevt.h>

#include <optional>
#include <string>

#include "windows11/facts.h"

namespace velmora::windows11 {

struct TEventLogApi {
  EVT_HANDLE(WINAPI* query)(EVT_HANDLE, LPCWSTR, LPCWSTR, DWORD) = nullptr;
  BOOL(WINAPI* next)(EVT_HANDLE, DWORD, EVT_HANDLE*, DWORD, DWORD, PDWORD) = nullptr;
  BOOL(WINAPI* render)(EVT_HANDLE, EVT_HANDLE, DWORD, DWORD, PVOID, PDWORD, PDWORD) = nullptr;
  BOOL(WINAPI* close)(EVT_HANDLE) = nullptr;
};

// This system's functions; each null where wevtapi.dll or the function is missing.
TEventLogApi SystemEventLogApi();

// The newest of events 1801, 1802, 1803 and 1808 of Microsoft-Windows-TPM-WMI in the
// System log; none when the log holds none (`unknown` left empty) or it could not be
// read (`unknown` says why). Every handle the API gives is closed.
std::optional<TSecureBootEvent> NewestCertificateEvent(const TEventLogApi& api,
                                                       std::string& unknown);

// The largest event text taken from the API, in bytes.
inline constexpr DWORD kLargestEventXml = 1u << 20;

}  // namespace velmora::windows11
