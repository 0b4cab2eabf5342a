// The Windows services under Wine: the WMI table source against a locator of our own
// (and the real one), the user's folders, the folder test, files and the shell open.
#include <gtest/gtest.h>
#include <windows.h>

#include <knownfolders.h>
#include <oleauto.h>
#include <shlobj.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/report/json_report.h"
#include "app/report_file.h"
#include "platform/file_reader.h"
#include "platform/file_stream.h"
#include "platform/host_name.h"
#include "platform/os_bitness.h"
#include "platform/shell_open.h"
#include "platform/user_folders.h"
#include "platform/windows/error_reason.h"
#include "platform/windows/text_encoding.h"
#include "smbios/table_limits.h"
#include "smbios/uSMBIOS.h"
#include "support/table_builder.h"
#include "tables/machine_table_source.h"
#include "tables/windows/firmware_table_source.h"
#include "tables/windows/machine_table_source.h"
#include "tables/windows/wmi_table_source.h"

namespace velmora {
namespace {

int g_liveObjects = 0;  // fake COM objects not yet released

// Reference counting and interface look-up for the fakes below; counts live objects.
template <class Interface>
class TComObject : public Interface {
 public:
  explicit TComObject(const IID& iid) : iid_(iid) { ++g_liveObjects; }
  virtual ~TComObject() { --g_liveObjects; }
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == iid_) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) {
      delete this;
    }
    return left;
  }

 private:
  const IID& iid_;
  ULONG refs_ = 1;
};

// An IDispatch whose members are functions, found by name.
class TFakeDispatch final : public TComObject<IDispatch> {
 public:
  using Member = std::function<HRESULT(DISPPARAMS*, VARIANT*, EXCEPINFO*)>;

  TFakeDispatch() : TComObject(IID_IDispatch) {}
  void Add(const std::wstring& name, Member member) {
    names_.push_back(name);
    members_.push_back(std::move(member));
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    for (std::size_t i = 0; i < names_.size() && count == 1; ++i) {
      if (_wcsicmp(names_[i].c_str(), names[0]) == 0) {
        ids[0] = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    }
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT*) override {
    if (id < 1 || static_cast<std::size_t>(id) > members_.size()) {
      return DISP_E_MEMBERNOTFOUND;
    }
    return members_[static_cast<std::size_t>(id - 1)](params, result, exception);
  }

 private:
  std::vector<std::wstring> names_;
  std::vector<Member> members_;
};

// An enumerator over a list of objects.
class TFakeEnum final : public TComObject<IEnumVARIANT> {
 public:
  explicit TFakeEnum(std::vector<IDispatch*> items)
      : TComObject(IID_IEnumVARIANT), items_(std::move(items)) {}
  ~TFakeEnum() {
    for (IDispatch* item : items_) {
      item->Release();
    }
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
    ++nextCalls;
    if (count != 1 || next_ >= items_.size()) {
      if (fetched) {
        *fetched = 0;
      }
      return S_FALSE;
    }
    out->vt = VT_DISPATCH;
    out->pdispVal = items_[next_++];
    out->pdispVal->AddRef();
    if (fetched) {
      *fetched = 1;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

  static inline int nextCalls = 0;

 private:
  std::vector<IDispatch*> items_;
  std::size_t next_ = 0;
};

HRESULT Return(VARIANT* result, IUnknown* object, VARTYPE type) {
  VariantInit(result);
  result->vt = type;
  result->punkVal = object;
  return S_OK;
}

HRESULT ReturnInt(VARIANT* result, LONG value) {
  VariantInit(result);
  result->vt = VT_I4;
  result->lVal = value;
  return S_OK;
}

std::wstring ArgText(DISPPARAMS* params, UINT index) {  // index in natural order
  const VARIANT& v = params->rgvarg[params->cArgs - 1 - index];
  return v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : L"";
}

// A WMI of our own: what the locator, services, object set, enumerator and the
// MSSmBios_RawSMBiosTables object answer.
struct TFakeWmi {
  std::vector<std::uint8_t> table;
  LONG size = -1;  // Size property; -1: the table's length
  LONG lower = 0;
  LONG upper = -2;  // -2: lower + table length - 1
  int objects = 1;  // objects in the set
  bool dataIsArray = true;
  VARTYPE elementType = VT_UI1;  // VT_UI1, VT_VARIANT or a wider number (VT_I4, VT_R8)
  bool twoDimensions = false;    // a second dimension of two, 0xEE in its second column
  std::wstring connectFailure;   // description of a failing ConnectServer
  std::vector<std::wstring> connectArgs, queryArgs;
  LONG queryFlags = 0;

  IDispatch* Object(int index) {
    auto* object = new TFakeDispatch;
    const LONG tableSize = size >= 0 ? size : static_cast<LONG>(table.size());
    object->Add(L"Size",
                [=](DISPPARAMS*, VARIANT* r, EXCEPINFO*) { return ReturnInt(r, tableSize); });
    object->Add(L"DmiRevision",
                [](DISPPARAMS*, VARIANT* r, EXCEPINFO*) { return ReturnInt(r, 0x0128); });
    object->Add(L"SmbiosMajorVersion",
                [](DISPPARAMS*, VARIANT* r, EXCEPINFO*) { return ReturnInt(r, 3); });
    object->Add(L"SmbiosMinorVersion",
                [=](DISPPARAMS*, VARIANT* r, EXCEPINFO*) { return ReturnInt(r, 4 + index); });
    object->Add(L"SMBiosData", [this](DISPPARAMS*, VARIANT* r, EXCEPINFO*) {
      VariantInit(r);
      if (!dataIsArray) {
        r->vt = VT_BSTR;
        r->bstrVal = SysAllocString(L"not an array");
        return S_OK;
      }
      const LONG last = upper == -2 ? lower + static_cast<LONG>(table.size()) - 1 : upper;
      SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(last - lower + 1), lower}, {2, 7}};
      SAFEARRAY* array = SafeArrayCreate(elementType, twoDimensions ? 2 : 1, bounds);
      for (LONG i = lower; i <= last; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - lower);
        for (LONG column = 7; column < (twoDimensions ? 9 : 8); ++column) {
          const BYTE byte = column == 7 && k < table.size() ? table[k] : 0xEE;
          LONG index[2] = {i, column};
          VARIANT element;
          VariantInit(&element);
          element.vt = VT_I4;
          element.lVal = byte;
          if (elementType == VT_UI1) {
            SafeArrayPutElement(array, index, const_cast<BYTE*>(&byte));
          } else if (elementType == VT_VARIANT) {
            SafeArrayPutElement(array, index, &element);
          } else {
            VariantChangeType(&element, &element, 0, elementType);
            SafeArrayPutElement(array, index, &element.lVal);
          }
        }
      }
      r->vt = static_cast<VARTYPE>(VT_ARRAY | elementType);
      r->parray = array;
      return S_OK;
    });
    return object;
  }

  IDispatch* Locator() {
    auto* locator = new TFakeDispatch;
    locator->Add(L"ConnectServer", [this](DISPPARAMS* p, VARIANT* r, EXCEPINFO* e) {
      for (UINT i = 0; i < p->cArgs; ++i) {
        connectArgs.push_back(ArgText(p, i));
      }
      if (!connectFailure.empty()) {
        e->bstrDescription = SysAllocString(connectFailure.c_str());
        e->scode = E_ACCESSDENIED;
        return DISP_E_EXCEPTION;
      }
      auto* services = new TFakeDispatch;
      services->Add(L"ExecQuery", [this](DISPPARAMS* q, VARIANT* r2, EXCEPINFO*) {
        queryArgs = {ArgText(q, 0), ArgText(q, 1)};
        queryFlags = q->rgvarg[0].lVal;
        auto* set = new TFakeDispatch;
        set->Add(L"_NewEnum", [this](DISPPARAMS*, VARIANT* r3, EXCEPINFO*) {
          std::vector<IDispatch*> items;
          for (int i = 0; i < objects; ++i) {
            items.push_back(Object(i));
          }
          return Return(r3, new TFakeEnum(items), VT_UNKNOWN);
        });
        return Return(r2, set, VT_DISPATCH);
      });
      return Return(r, services, VT_DISPATCH);
    });
    return locator;
  }

  TableSource Source() {
    return tables::WmiTableSource([this] { return Locator(); });
  }
};

const std::vector<std::uint8_t> kTable = test::TTableBuilder()
                                             .Processor(4, 1, {"Intel(R) Core(TM) i7"})
                                             .Board(2, 1, 2, {"ASUS", "X99"})
                                             .End()
                                             .bytes();

TEST(WmiTableSource, ReadsTheFirstObjectsTableAndVersions) {
  TFakeWmi wmi;
  wmi.table = kTable;
  wmi.objects = 2;
  {
    const TSMBios reader(wmi.Source());
    EXPECT_EQ(std::vector<std::uint8_t>(reader.TableData().begin(), reader.TableData().end()),
              kTable);
    EXPECT_EQ(reader.TableMajorVersion(), 3);
    EXPECT_EQ(reader.TableMinorVersion(), 4);    // the first object's
    EXPECT_EQ(reader.TableDmiRevision(), 0x28);  // low 8 bits
    EXPECT_EQ(reader.ProcessorRecords()[0]->ProcessorVersionText(), "Intel(R) Core(TM) i7");
  }
  EXPECT_EQ(wmi.connectArgs, (std::vector<std::wstring>{L".", L"root\\WMI", L"", L""}));
  EXPECT_EQ(wmi.queryArgs,
            (std::vector<std::wstring>{L"SELECT * FROM MSSmBios_RawSMBiosTables", L"WQL"}));
  EXPECT_EQ(wmi.queryFlags, 32);
  EXPECT_EQ(g_liveObjects, 0);  // every automation object released
}

TEST(WmiTableSource, NoObjectMeansNoTableAndNoError) {
  TFakeWmi wmi;
  wmi.objects = 0;
  const TSMBios reader(wmi.Source());
  EXPECT_EQ(reader.TableSize(), 0u);
  EXPECT_EQ(reader.TableMajorVersion(), 0);
  EXPECT_FALSE(reader.HasProcessorRecords());
  EXPECT_EQ(g_liveObjects, 0);
}

TEST(WmiTableSource, FailingConnectServerCarriesTheObjectsDescription) {
  TFakeWmi wmi;
  wmi.connectFailure = L"Acceso denegado a root\\WMI";
  try {
    TSMBios reader(wmi.Source());
    FAIL() << "a reader was constructed";
  } catch (const ETableSourceError& error) {
    EXPECT_STREQ(error.what(), "Acceso denegado a root\\WMI");
  }
  EXPECT_EQ(g_liveObjects, 0);
}

TEST(WmiTableSource, NothingOutsideSizeIsKeptWhateverTheBounds) {
  struct Case {
    LONG size, lower, upper;
    std::size_t expectedLength;
  };
  const LONG n = static_cast<LONG>(kTable.size());
  for (const Case& c : {Case{n - 10, 0, n - 1, std::size_t(n - 10)},  // array longer than Size
                        Case{n + 50, 0, n - 1, std::size_t(n)},       // array shorter than Size
                        Case{0x7FFFFFFF, 0, n - 1, std::size_t(n)},   // absurd Size
                        Case{n, 5, n + 4, std::size_t(n)}}) {         // shifted bounds
    TFakeWmi wmi;
    wmi.table = kTable;
    wmi.size = c.size;
    wmi.lower = c.lower;
    wmi.upper = c.upper;
    const TSMBios reader(wmi.Source());
    EXPECT_EQ(reader.TableSize(), c.expectedLength) << c.size << " " << c.lower << " " << c.upper;
    EXPECT_EQ(g_liveObjects, 0);
  }
}

TEST(WmiTableSource, ReadsTheFirstDimensionOfByteOrVariantElementsOnly) {
  struct Case {
    const char* name;
    VARTYPE elementType;
    bool twoDimensions;
    std::size_t expectedLength;
  };
  for (const Case& c :
       {Case{"bytes", VT_UI1, false, kTable.size()},
        Case{"variants", VT_VARIANT, false, kTable.size()},
        Case{"two dimensions", VT_UI1, true, kTable.size()},
        Case{"four-byte numbers", VT_I4, false, 0}, Case{"doubles", VT_R8, false, 0}}) {
    TFakeWmi wmi;
    wmi.table = kTable;
    wmi.elementType = c.elementType;
    wmi.twoDimensions = c.twoDimensions;
    const TSMBios reader(wmi.Source());
    ASSERT_EQ(reader.TableSize(), c.expectedLength) << c.name;
    if (c.expectedLength > 0) {
      EXPECT_EQ(std::vector<std::uint8_t>(reader.TableData().begin(), reader.TableData().end()),
                kTable)
          << c.name;
    }
    EXPECT_EQ(g_liveObjects, 0);
  }
}

TEST(WmiTableSource, ValueThatIsNotAnArrayGivesAnEmptyTable) {
  TFakeWmi wmi;
  wmi.table = kTable;
  wmi.dataIsArray = false;
  const TSMBios reader(wmi.Source());
  EXPECT_EQ(reader.TableSize(), 0u);
  EXPECT_FALSE(reader.HasBoardRecords());
}

bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(WmiTableSource, RealWmiUnderWineFailsWithThePlatformsText) {
  if (!RunningUnderWine()) {
    const TSMBios reader(tables::WmiTableSource());  // real Windows: the firmware's table
    EXPECT_GT(reader.TableSize(), 0u);
    return;
  }
  // Wine answers the query with an object that lacks Size: the platform's error, and no
  // reader.
  std::string message;
  try {
    const TSMBios reader(tables::WmiTableSource());
    ADD_FAILURE() << "a reader was constructed from Wine's WMI";
  } catch (const ETableSourceError& error) {
    message = error.what();
  }
  EXPECT_FALSE(message.empty());
  std::cout << "Wine's WMI said: " << message << "\n";
}

// ---- The firmware table, and the machine's source ----------------------------------

// A GetSystemFirmwareTable of our own: `buffer` is the 'RSMB' answer; `grow` bytes are
// added after the first call, as when the table changes between the two.
struct TFakeFirmware {
  std::vector<std::uint8_t> buffer;
  DWORD error = 0;       // fails with this code when not 0
  int failingCall = -1;  // only this call fails (0: the size, 1: the bytes); -1: every one
  std::size_t grow = 0;
  int calls = 0;
  std::vector<DWORD> providers;

  tables::TGetFirmwareTable Function() {
    return [this](DWORD provider, DWORD id, void* out, DWORD size) -> UINT {
      providers.push_back(provider);
      EXPECT_EQ(id, 0u);
      const int call = calls++;
      if (error && (failingCall < 0 || call == failingCall)) {
        SetLastError(error);
        return 0;
      }
      if (call == 1) {
        buffer.resize(buffer.size() + grow);
      }
      if (out && size >= buffer.size()) {
        std::copy(buffer.begin(), buffer.end(), static_cast<std::uint8_t*>(out));
      }
      return static_cast<UINT>(buffer.size());
    };
  }
};

std::vector<std::uint8_t> Rsmb(const std::vector<std::uint8_t>& table) {
  std::vector<std::uint8_t> buffer = {0, 3, 4, 0x28};
  const auto length = static_cast<std::uint32_t>(table.size());
  for (int i = 0; i < 4; ++i) {
    buffer.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
  }
  buffer.insert(buffer.end(), table.begin(), table.end());
  return buffer;
}

TEST(FirmwareTableSource, AsksForTheRsmbTableAndReadsIt) {
  for (const std::size_t grow : {std::size_t{0}, std::size_t{16}}) {
    TFakeFirmware firmware;
    firmware.buffer = Rsmb(kTable);
    firmware.grow = grow;  // padding after the table, as a longer answer would bring
    const auto raw = tables::FirmwareTableSource(firmware.Function())();
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->Data, kTable);
    EXPECT_EQ(raw->MajorVersion, 3);
    EXPECT_EQ(raw->MinorVersion, 4);
    EXPECT_EQ(raw->Origin, "firmware-table");
    EXPECT_EQ(firmware.providers.front(), 0x52534D42u);  // 'RSMB'
    EXPECT_EQ(firmware.calls, grow ? 3 : 2);
  }
}

std::string ErrorOf(const TableSource& source) {
  try {
    source();
  } catch (const ETableSourceError& error) {
    return error.what();
  }
  return "(no error)";
}

// A failing call, the size's or the bytes', gives the system's own message for its
// error, never a complaint about the size.
TEST(FirmwareTableSource, FailureGivesTheSystemsMessageAndAMissingFunctionNothing) {
  const struct {
    int failingCall;
    DWORD error;
  } cases[] = {{-1, ERROR_NOT_SUPPORTED},
               {0, ERROR_ACCESS_DENIED},
               {1, ERROR_NOT_SUPPORTED},
               {1, ERROR_INVALID_PARAMETER},
               {1, ERROR_INSUFFICIENT_BUFFER}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "call " << c.failingCall << ", error " << c.error);
    TFakeFirmware firmware;
    firmware.buffer = Rsmb(kTable);
    firmware.error = c.error;
    firmware.failingCall = c.failingCall;
    EXPECT_EQ(ErrorOf(tables::FirmwareTableSource(firmware.Function())),
              platform::SystemMessage(c.error));
  }
  EXPECT_FALSE(tables::FirmwareTableSource(nullptr)());
}

// The cap is the largest table read: one of exactly its size is read whole, one byte
// more is refused before its bytes are asked for.
TEST(FirmwareTableSource, ATableOfExactlyTheCapIsReadAndOneByteMoreIsNot) {
  for (const std::size_t size :
       {kMaxTableFileBytes - 1, kMaxTableFileBytes, kMaxTableFileBytes + 1}) {
    SCOPED_TRACE(size);
    TFakeFirmware firmware;
    firmware.buffer = Rsmb(std::vector<std::uint8_t>(size, 0x7F));
    const TableSource source = tables::FirmwareTableSource(firmware.Function());
    if (size <= kMaxTableFileBytes) {
      const auto raw = source();
      ASSERT_TRUE(raw);
      EXPECT_EQ(raw->Data.size(), size);
    } else {
      EXPECT_EQ(ErrorOf(source), "La tabla del firmware ocupa " + std::to_string(size + 8) +
                                     " bytes, m\xC3\xA1s de los que se leen");
      EXPECT_EQ(firmware.calls, 1);
    }
  }
}

// The machine's source asks WMI first and the firmware table only where WMI fails or
// has none; the JSON report names the source that answered, or WMI's error when neither
// did (the firmware table's own error explains less: it is the fallback).
TEST(MachineTableSource, AsksWmiFirstAndTheFirmwareTableOnlyWhenWmiGivesNothing) {
  const std::vector<std::uint8_t> firmwareTable =
      test::TTableBuilder().Processor(4, 1, {"AMD Ryzen 5 3600"}).End().bytes();
  struct Case {
    const char* name;
    bool wmiFails;
    int wmiObjects;
    DWORD firmwareError;
    const char* source;  // the JSON's "source"
    const char* error;   // the JSON's "error"; nullptr: none
    const char* processor;
    int firmwareCalls;
  };
  const Case cases[] = {
      {"WMI answers", false, 1, 0, "wmi", nullptr, "Intel(R) Core(TM) i7", 0},
      {"WMI fails", true, 1, 0, "firmware-table", nullptr, "AMD Ryzen 5 3600", 2},
      {"WMI has no table", false, 0, 0, "firmware-table", nullptr, "AMD Ryzen 5 3600", 2},
      {"both fail", true, 1, ERROR_NOT_SUPPORTED, "none", "El servicio WMI no responde", nullptr,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeWmi wmi;
    wmi.table = kTable;
    wmi.objects = c.wmiObjects;
    if (c.wmiFails) {
      wmi.connectFailure = L"El servicio WMI no responde";
    }
    TFakeFirmware firmware;
    firmware.buffer = Rsmb(firmwareTable);
    firmware.error = c.firmwareError;
    const TableSource source =
        tables::MachineTableSourceFrom([&wmi] { return wmi.Locator(); }, firmware.Function());
    const TReportProbes probes{source, [] { return true; }, [] { return false; }};
    const nlohmann::json json = nlohmann::json::parse(MakeJsonReport(probes).text);
    EXPECT_EQ(json["source"], c.source);
    EXPECT_EQ(json["error"], c.error ? nlohmann::json(c.error) : nlohmann::json());
    if (c.processor) {
      EXPECT_EQ(json["processors"], nlohmann::json::array({c.processor}));
    }
    EXPECT_EQ(wmi.connectArgs.size(), 4u);  // WMI asked every time
    EXPECT_EQ(firmware.calls, c.firmwareCalls);
    EXPECT_EQ(g_liveObjects, 0);
  }
}

// The machine's own source under Wine: Wine's WMI fails, its firmware table answers.
TEST(MachineTableSource, WinesFirmwareTableAnswersWhereItsWmiFails) {
  if (!RunningUnderWine()) {
    GTEST_SKIP() << "real Windows: WMI answers";
  }
  const nlohmann::json machine =
      nlohmann::json::parse(MakeJsonReport(TReportProbes{tables::MachineTableSource(),
                                                         [] { return true; }, [] { return false; }})
                                .text);
  EXPECT_EQ(machine["source"], "firmware-table");
  EXPECT_EQ(machine["error"], nullptr);
  std::cout << "Wine's firmware table: " << machine.dump() << "\n";
}

// ---- Services ----------------------------------------------------------------------

// A known folder as the shell names it (Vista and later), in UTF-8.
std::string KnownFolder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  std::string utf8;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) {
    utf8 = platform::WideToUtf8(path);
  }
  CoTaskMemFree(path);
  return utf8;
}

// The folders and the name as other parts of the system give them: the shell's known
// folders, the profile's variable, the wide user name.
// Why a file operation failed, from Windows' error codes (winerror.h): each reason sends
// the user to what fixes it; the host name as Windows itself gives it.
TEST(WindowsServices, ErrorReasonsAndHostName) {
  const struct {
    unsigned long error;
    const char* reason;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "no existe"},
      {ERROR_ACCESS_DENIED, "permiso denegado"},
      {ERROR_SHARING_VIOLATION, "otro programa lo est\u00e1 usando"},
      {ERROR_DISK_FULL, "no queda espacio en el disco"},
      {ERROR_WRITE_PROTECT, "el disco est\u00e1 protegido contra escritura"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Win32Reason(c.error), c.reason) << c.error;
  }
  wchar_t name[256] = {};
  DWORD size = 256;
  ASSERT_TRUE(GetComputerNameExW(ComputerNameDnsHostname, name, &size));
  EXPECT_EQ(platform::HostName(), platform::WideToUtf8(name));
}

TEST(WindowsServices, UserFoldersAndName) {
  const platform::TUserFolders& folders = platform::SystemUserFolders();
  EXPECT_TRUE(platform::DirectoryExists(folders.ProfileFolder())) << folders.ProfileFolder();
  EXPECT_EQ(folders.ProfileFolder(), KnownFolder(FOLDERID_Profile));
  wchar_t profile[MAX_PATH] = {};
  ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH), 0u);
  EXPECT_EQ(folders.ProfileFolder(), platform::WideToUtf8(profile));
  EXPECT_EQ(folders.DesktopFolder(), KnownFolder(FOLDERID_Desktop));
  EXPECT_EQ(folders.DesktopFolder(), folders.ProfileFolder() + "\\Desktop");  // Wine's prefix
  wchar_t name[256] = {};
  DWORD size = 256;
  ASSERT_TRUE(GetUserNameW(name, &size));
  EXPECT_EQ(folders.UserName(), platform::WideToUtf8(name));
  EXPECT_NE(folders.UserName(), "Desconocido");
  const std::string program = folders.ProgramFolder();
  ASSERT_FALSE(program.empty());
  EXPECT_NE(program.back(), '\\');  // joined with JoinPath
  EXPECT_TRUE(platform::FileExists(platform::JoinPath(program, "test_windows_platform.exe")));
  EXPECT_TRUE(platform::DirectoryExists(folders.CurrentFolder()));
}

// The desktop moved to a folder whose name no ANSI code page holds all of (Cyrillic and
// Greek), as the registry's User Shell Folders moves it; restored when it goes.
class TRedirectedDesktop {
 public:
  explicit TRedirectedDesktop(const std::wstring& folder) {
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                    nullptr);
    DWORD size = sizeof saved_;
    hadValue_ = RegQueryValueExW(key_, L"Desktop", nullptr, &savedType_,
                                 reinterpret_cast<BYTE*>(saved_), &size) == ERROR_SUCCESS;
    savedSize_ = size;
    CreateDirectoryW(folder.c_str(), nullptr);
    ok_ = RegSetValueExW(
              key_, L"Desktop", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
              static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  TRedirectedDesktop(const TRedirectedDesktop&) = delete;
  TRedirectedDesktop& operator=(const TRedirectedDesktop&) = delete;
  ~TRedirectedDesktop() {
    if (hadValue_) {
      RegSetValueExW(key_, L"Desktop", 0, savedType_, reinterpret_cast<const BYTE*>(saved_),
                     savedSize_);
    } else {
      RegDeleteValueW(key_, L"Desktop");
    }
    RegCloseKey(key_);
  }
  bool Ok() const { return ok_; }

 private:
  static constexpr const wchar_t* kKey =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  HKEY key_ = nullptr;
  bool hadValue_ = false;
  bool ok_ = false;
  DWORD savedType_ = 0;
  DWORD savedSize_ = 0;
  wchar_t saved_[MAX_PATH * 2] = {};
};

// "ESCRITORIO" saves to a desktop named outside the code page, under the user's name as
// Windows spells it.
TEST(WindowsServices, ADesktopNamedOutsideTheCodePageTakesTheReport) {
  const std::wstring temp = std::filesystem::temp_directory_path().wstring();
  const std::wstring desktop =
      temp +
      L"\u0420\u0430\u0431\u043e\u0447\u0438\u0439 \u0441\u0442\u043e\u043b "
      L"\u0395\u03c0\u03b9\u03c6\u03ac\u03bd\u03b5\u03b9\u03b1";
  {
    const TRedirectedDesktop redirected(desktop);
    ASSERT_TRUE(redirected.Ok());
    const platform::TUserFolders& folders = platform::SystemUserFolders();
    EXPECT_EQ(folders.DesktopFolder(), platform::WideToUtf8(desktop));
    wchar_t name[256] = {};
    DWORD size = 256;
    ASSERT_TRUE(GetUserNameW(name, &size));
    const std::string file = platform::JoinPath(folders.DesktopFolder(),
                                                ReportFileName(folders.UserName(), "Velmora 1.0"));
    SaveReport({"", "  Informaci\xC3\xB3n"}, file);
    const std::wstring expected = desktop + L"\\" + name + L"_REPORTE Velmora 1.0.txt";
    EXPECT_NE(GetFileAttributesW(expected.c_str()), INVALID_FILE_ATTRIBUTES) << file;
    DeleteFileW(expected.c_str());
  }
  RemoveDirectoryW(desktop.c_str());
  EXPECT_EQ(platform::SystemUserFolders().DesktopFolder(), KnownFolder(FOLDERID_Desktop));
}

TEST(WindowsServices, FolderTestAndFiles) {
  const std::string temp = std::filesystem::temp_directory_path().string();
  const std::string file = temp + "velmora-test.txt";
  platform::WriteWholeFile(file, "hola\r\n");
  EXPECT_TRUE(platform::DirectoryExists(temp));
  EXPECT_FALSE(platform::DirectoryExists(file));  // a file is no folder
  EXPECT_FALSE(platform::DirectoryExists(temp + "no-such-folder"));
  EXPECT_TRUE(platform::FileExists(file));
  EXPECT_EQ(platform::ReadSmallFile(file, 100).Bytes.size(), 6u);
  // The width as the processor architecture of the system tells it: 64 bits in the
  // 64-bit prefix, 32 in the 32-bit one, whatever the program's own width.
  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
  const bool native64 = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                        system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64 ||
                        system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
  EXPECT_EQ(platform::OperatingSystemIs64Bit(), native64);
  std::cout << "Windows is " << (native64 ? 64 : 32) << "-bit here\n";
  EXPECT_THROW(platform::WriteWholeFile(temp, "x"), platform::EFCreateError);
  std::filesystem::remove(file);

  const auto errorOf = [](const std::string& path) {
    try {
      platform::ReadSmallFile(path, 100);
    } catch (const platform::EFileError& error) {
      return std::string(error.what());
    }
    return std::string("(no error)");
  };
  EXPECT_EQ(errorOf(temp + "missing.bin"),
            "No se puede abrir el archivo \"" + temp + "missing.bin\": no existe");
  EXPECT_EQ(errorOf(temp), "No se puede leer \"" + temp + "\": es una carpeta, no un archivo");
  EXPECT_EQ(errorOf("NUL"), "No se puede leer \"NUL\": no es un archivo normal");
}

// UTF-8 and UTF-16 at the edge of the API, both ways: accents, the euro sign, a
// character outside the BMP (a surrogate pair); invalid input becomes U+FFFD.
TEST(WindowsServices, TextConvertsBetweenUtf8AndUtf16) {
  const std::pair<std::string, std::wstring> both[] = {
      {"", L""},
      {"Informaci\xC3\xB3n Espa\xC3\xB1"
       "a",
       L"Informaci\u00f3n Espa\u00f1"
       L"a"},
      {"10 \xE2\x82\xAC", L"10 \u20ac"},
      {"\xF0\x9F\x92\xBB PC", std::wstring{0xD83D, 0xDCBB} + L" PC"},  // U+1F4BB
  };
  for (const auto& [utf8, wide] : both) {
    SCOPED_TRACE(utf8);
    EXPECT_EQ(platform::Utf8ToWide(utf8), wide);
    EXPECT_EQ(platform::WideToUtf8(wide), utf8);
  }
  EXPECT_EQ(platform::Utf8ToWide("a\xFF"
                                 "b"),
            L"a\ufffd"
            L"b");                                           // not UTF-8
  EXPECT_EQ(platform::Utf8ToWide("a\xE2\x82"), L"a\ufffd");  // cut short
  EXPECT_EQ(platform::WideToUtf8(std::wstring{L'a', 0xD800, L'b'}),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(WindowsServices, ShellOpenQuotesTargetsWithBlanks) {
  EXPECT_EQ(platform::ShellExecuteFile("C:\\Users\\Ana Pérez\\temp\\comentarios.html"),
            L"\"C:\\Users\\Ana P\u00e9rez\\temp\\comentarios.html\"");
  EXPECT_EQ(platform::ShellExecuteFile("FILE://C:/a b.html"), L"FILE://C:/a b.html");
  EXPECT_EQ(platform::ShellExecuteFile("https://tarnwick.example/"), L"https://tarnwick.example/");
}

}  // namespace
}  // namespace velmora
