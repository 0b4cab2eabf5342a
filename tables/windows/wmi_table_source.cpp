#include "tables/windows/wmi_table_source.h"

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>
#include <wrl/client.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/windows/text_encoding.h"
#include "smbios/table_limits.h"

namespace velmora::tables {

using namespace platform;  // files and system messages

namespace {

// The reader's module enters COM for the thread that loads the program and leaves it
// at the program's end.
struct TComApartment {
  TComApartment() { (void)CoInitialize(nullptr); }
  ~TComApartment() { CoUninitialize(); }
} g_apartment;

// A VARIANT cleared on every path.
class TVariant {
 public:
  TVariant() { VariantInit(&v_); }
  ~TVariant() { VariantClear(&v_); }
  TVariant(const TVariant&) = delete;
  TVariant& operator=(const TVariant&) = delete;
  VARIANT* get() { return &v_; }
  const VARIANT& operator*() const { return v_; }

 private:
  VARIANT v_;
};

// A BSTR freed on every path.
class TBstr {
 public:
  explicit TBstr(const wchar_t* text) : b_(SysAllocString(text)) {}
  ~TBstr() { SysFreeString(b_); }
  TBstr(const TBstr&) = delete;
  TBstr& operator=(const TBstr&) = delete;
  BSTR get() const { return b_; }

 private:
  BSTR b_;
};

[[noreturn]] void Fail(HRESULT code) {
  throw ETableSourceError(SystemMessage(static_cast<unsigned long>(code)));
}

void Check(HRESULT code) {
  if (FAILED(code)) {
    Fail(code);
  }
}

// Calls the member `name` of `object` with `args` (in their natural order) and returns
// its result. A failure carries the object's own description when it gives one.
void Invoke(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> args,
            VARIANT* result) {
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  Check(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
  std::reverse(args.begin(), args.end());  // IDispatch takes them last first
  DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  EXCEPINFO exception{};
  UINT badArgument = 0;
  const HRESULT code = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result,
                                      &exception, &badArgument);
  if (code == DISP_E_EXCEPTION && exception.pfnDeferredFillIn) {
    exception.pfnDeferredFillIn(&exception);
  }
  const std::wstring description =
      exception.bstrDescription ? std::wstring(exception.bstrDescription) : std::wstring();
  const HRESULT detail = exception.scode ? exception.scode : code;
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  if (FAILED(code)) {
    if (!description.empty()) {
      throw ETableSourceError(WideToUtf8(description));
    }
    Fail(detail);
  }
}

VARIANT Arg(BSTR text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = text;  // still owned by its TBstr
  return v;
}

VARIANT Arg(LONG number) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = number;
  return v;
}

// Reading a property: Wine refuses a bare property get, so the method flag goes too.
constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// The object held by a result (a by-reference value is followed first).
IDispatch* DispatchOf(VARIANT& value) {
  VARIANT* v = (value.vt == (VT_BYREF | VT_VARIANT)) ? value.pvarVal : &value;
  if (v->vt == VT_DISPATCH && v->pdispVal) {
    return v->pdispVal;
  }
  if (v->vt == (VT_BYREF | VT_DISPATCH) && v->ppdispVal && *v->ppdispVal) {
    return *v->ppdispVal;
  }
  Fail(DISP_E_TYPEMISMATCH);
}

// A property read as an integer.
LONG IntegerProperty(IDispatch* object, const wchar_t* name) {
  TVariant value;
  Invoke(object, name, kGet, {}, value.get());
  TVariant number;
  Check(VariantChangeType(number.get(), value.get(), 0, VT_I4));
  return (*number).lVal;
}

// The table bytes of SMBiosData: element i of its first dimension becomes byte i, for
// every i inside the table's `size` bytes; nothing is written or kept outside them. A
// value that is not an array gives an empty table.
std::vector<std::uint8_t> TableBytes(VARIANT& value, std::uint32_t size) {
  VARIANT* v = &value;
  while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) {
    v = v->pvarVal;
  }
  SAFEARRAY* array = nullptr;
  if ((v->vt & VT_ARRAY) && (v->vt & VT_BYREF)) {
    array = v->pparray ? *v->pparray : nullptr;
  } else if (v->vt & VT_ARRAY) {
    array = v->parray;
  }
  const UINT dimensions = array ? SafeArrayGetDim(array) : 0;
  if (dimensions < 1) {
    return {};
  }
  LONG lower = 0;
  LONG upper = -1;
  Check(SafeArrayGetLBound(array, 1, &lower));
  Check(SafeArrayGetUBound(array, 1, &upper));
  VARTYPE elementType = VT_EMPTY;
  Check(SafeArrayGetVartype(array, &elementType));
  // Only bytes, or variants that each hold a number, make a table: a wider element read
  // into a byte would write past it.
  const bool variants = elementType == VT_VARIANT;
  if (!variants && elementType != VT_UI1 && elementType != VT_I1) {
    return {};
  }
  // Element i of the first dimension; any further dimension stays at its lower bound.
  std::vector<LONG> index(dimensions, 0);
  for (UINT d = 1; d < dimensions; ++d) {
    Check(SafeArrayGetLBound(array, d + 1, &index[d]));
  }
  // Never more than the array can fill, nor than a table file may hold.
  const LONG last = std::min<LONG>(
      upper, static_cast<LONG>(std::min<std::uint32_t>(size, kMaxTableFileBytes)) - 1);
  std::vector<std::uint8_t> bytes(last >= 0 ? static_cast<std::size_t>(last) + 1 : 0, 0);
  for (LONG i = std::max<LONG>(lower, 0); i <= last; ++i) {
    index[0] = i;
    std::uint8_t byte = 0;
    if (variants) {
      TVariant element;
      Check(SafeArrayGetElement(array, index.data(), element.get()));
      TVariant number;
      Check(VariantChangeType(number.get(), element.get(), 0, VT_I4));
      byte = static_cast<std::uint8_t>((*number).lVal & 0xFF);
    } else {
      Check(SafeArrayGetElement(array, index.data(), &byte));
    }
    bytes[static_cast<std::size_t>(i)] = byte;
  }
  return bytes;
}

std::optional<TRawSMBiosTable> LoadFromWmi(const std::function<IDispatch*()>& createLocator) {
  Microsoft::WRL::ComPtr<IDispatch> locator;
  *locator.GetAddressOf() = createLocator();  // takes the caller's reference (no AddRef)

  TVariant services;
  {
    TBstr server(L".");
    TBstr space(L"root\\WMI");
    TBstr user(L"");
    TBstr password(L"");
    Invoke(locator.Get(), L"ConnectServer", DISPATCH_METHOD,
           {Arg(server.get()), Arg(space.get()), Arg(user.get()), Arg(password.get())},
           services.get());
  }
  TVariant objectSet;
  {
    TBstr query(L"SELECT * FROM MSSmBios_RawSMBiosTables");
    TBstr language(L"WQL");
    Invoke(DispatchOf(*services.get()), L"ExecQuery", DISPATCH_METHOD,
           {Arg(query.get()), Arg(language.get()), Arg(LONG{32})}, objectSet.get());
  }
  TVariant newEnum;
  Invoke(DispatchOf(*objectSet.get()), L"_NewEnum", kGet, {}, newEnum.get());
  IUnknown* unknown = nullptr;
  if (newEnum.get()->vt == VT_UNKNOWN || newEnum.get()->vt == VT_DISPATCH) {
    unknown = newEnum.get()->punkVal;
  }
  if (!unknown) {
    Fail(E_NOINTERFACE);
  }
  Microsoft::WRL::ComPtr<IEnumVARIANT> enumerator;
  Check(unknown->QueryInterface(IID_IEnumVARIANT,
                                reinterpret_cast<void**>(enumerator.GetAddressOf())));

  TVariant item;
  ULONG fetched = 0;
  if (enumerator->Next(1, item.get(), &fetched) != S_OK) {
    return std::nullopt;  // no object: no table, and no error
  }
  IDispatch* object = DispatchOf(*item.get());
  TRawSMBiosTable raw;
  const auto size = static_cast<std::uint32_t>(IntegerProperty(object, L"Size"));
  raw.DmiRevision = static_cast<std::uint8_t>(IntegerProperty(object, L"DmiRevision"));
  raw.MajorVersion = static_cast<std::uint8_t>(IntegerProperty(object, L"SmbiosMajorVersion"));
  raw.MinorVersion = static_cast<std::uint8_t>(IntegerProperty(object, L"SmbiosMinorVersion"));
  TVariant data;
  Invoke(object, L"SMBiosData", kGet, {}, data.get());
  raw.Data = TableBytes(*data.get(), size);
  raw.Origin = "wmi";
  return raw;
}

}  // namespace

IDispatch* CreateWbemLocator() {
  CLSID clsid{};
  Check(CLSIDFromProgID(L"WbemScripting.SWbemLocator", &clsid));
  IDispatch* locator = nullptr;
  Check(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                         reinterpret_cast<void**>(&locator)));
  return locator;
}

TableSource WmiTableSource(std::function<IDispatch*()> createLocator) {
  return [createLocator = std::move(createLocator)] { return LoadFromWmi(createLocator); };
}

}  // namespace velmora::tables
