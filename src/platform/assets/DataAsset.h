#pragma once
// Shared data records kept as asset files: "data/RunnerSettings" names
// assets/data/RunnerSettings.json, whose one JSON object holds the record's fields.
// Every reference to the same file shares one record, loaded once, so a value
// changed through one reference is seen through all of them (a settings record
// that several controllers use, tuned in one place).
//
//   struct RunSettings { float speed = 0; static void DeclareFields(FieldList<RunSettings>& f); };
//   class Runner : public Component { DataAssetRef<RunSettings> settings; ... };
//
// In scene and template files the field is the asset path, or null. A path with no
// file, or a file with a bad value, fails the file that refers to it, with the data
// file's own error.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/assets/Assets.h"
#include "platform/assets/Fields.h"

namespace rs {

namespace detail {
/// Reads and parses the data file named by `assetPath`. False with `error` when the
/// path is not an asset path, the file is missing or it is not JSON.
bool ReadDataAssetJson(std::string_view assetPath, Json& out, std::string& error);
/// Guards every record cache: files are also checked on the scene loader's worker thread.
std::mutex& DataAssetMutex();
}  // namespace detail

/// The shared records of type T, by file.
template <class T>
class DataAssets {
 public:
  /// The record of `assetPath`, loaded on first use; nullptr with `error` when the
  /// file is missing or bad.
  static std::shared_ptr<T> Load(std::string_view assetPath, std::string& error) {
    const std::string file = Assets::FileOf(assetPath);
    std::lock_guard<std::mutex> lock(detail::DataAssetMutex());
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    Json j;
    if (!detail::ReadDataAssetJson(assetPath, j, error)) return nullptr;
    auto record = std::make_shared<T>();
    JsonPath path;
    FieldReader reader(file, path, nullptr, false);
    if (!FieldsOf<T>().Read(j, *record, reader)) {
      error = reader.error();
      return nullptr;
    }
    cache.emplace(file, record);
    return record;
  }

 private:
  static std::unordered_map<std::string, std::shared_ptr<T>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<T>> cache;
    return cache;
  }
};

/// A field naming a shared data record by its asset path.
template <class T>
class DataAssetRef {
 public:
  DataAssetRef() = default;
  /// Refers to the record of `assetPath`; empty (error in `error`) when it does not load.
  static DataAssetRef Load(std::string_view assetPath, std::string& error) {
    DataAssetRef r;
    r.record_ = DataAssets<T>::Load(assetPath, error);
    if (r.record_) r.path_ = std::string(assetPath);
    return r;
  }

  /// The asset path, empty when none is set.
  const std::string& path() const { return path_; }
  /// The shared record, nullptr when none is set.
  T* Get() const { return record_.get(); }
  T* operator->() const { return record_.get(); }
  T& operator*() const { return *record_; }
  explicit operator bool() const { return record_ != nullptr; }

 private:
  std::string path_;
  std::shared_ptr<T> record_;
};

template <class T>
struct FieldCodec<DataAssetRef<T>> {
  static bool Read(const Json& j, DataAssetRef<T>& out, FieldReader& r) {
    if (j.is_null()) { out = DataAssetRef<T>(); return true; }
    if (!j.is_string()) return r.Expected("a data file's asset path (\"data/Name\") or null", j);
    std::string error;
    DataAssetRef<T> loaded = DataAssetRef<T>::Load(j.get_ref<const std::string&>(), error);
    if (!loaded) return r.Fail(error);
    out = std::move(loaded);
    return true;
  }
  static void Write(const DataAssetRef<T>& v, Json& out, FieldWriter&) {
    if (v.path().empty()) out = nullptr;
    else out = v.path();
  }
  static void Copy(const DataAssetRef<T>& s, DataAssetRef<T>& d, FieldCopier&) { d = s; }
};

}  // namespace rs
