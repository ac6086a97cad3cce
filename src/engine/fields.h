#pragma once
// A component's reference table: it names its fields so that a check can list
// every unset reference of a built scene, and a script can say `@Class.field[i]`.
#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"

namespace engine {

class GameObject;

enum class FieldKind { Ref, RefList, Int, Float, Bool };

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Ref;
  bool optional = false;  // may stay unset without being a scene-building error
  // Ref and RefList: how many entries, and entry i (null when unset or gone).
  std::function<size_t()> count;
  std::function<Tracked*(size_t)> get;
  int* intValue = nullptr;
  float* floatValue = nullptr;
  bool* boolValue = nullptr;
};

// An operation a script may call by name (`call Class.Operation [int]`).
struct OperationInfo {
  std::string name;
  bool takesInt = false;
  std::function<void(int)> call;
  // The numbers the operation accepts; a script's number outside them is
  // refused before the call. Without a range the game states, a small one.
  int minArg = 0;
  int maxArg = kDefaultMaxArg;
  static constexpr int kDefaultMaxArg = 9999;
};

class Fields {
 public:
  void AddOperation(std::string name, std::function<void()> fn) {
    operations_.push_back({std::move(name), false, [fn = std::move(fn)](int) { fn(); }});
  }
  void AddOperation(std::string name, std::function<void(int)> fn) {
    operations_.push_back({std::move(name), true, std::move(fn)});
  }
  // `lo` to `hi`, both included; hi < lo means no number is right (an empty list).
  void AddOperation(std::string name, std::function<void(int)> fn, int lo, int hi) {
    operations_.push_back({std::move(name), true, std::move(fn), lo, hi});
  }
  const std::vector<OperationInfo>& Operations() const { return operations_; }
  const OperationInfo* FindOperation(std::string_view name) const {
    for (const auto& o : operations_)
      if (o.name == name) return &o;
    return nullptr;
  }

  template <class T>
  void Add(std::string name, Ref<T>& ref, bool optional = false) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::Ref;
    f.optional = optional;
    f.count = [] { return size_t{1}; };
    f.get = [&ref](size_t) -> Tracked* { return ref.Get(); };
    list_.push_back(std::move(f));
  }
  template <class T>
  void Add(std::string name, std::vector<Ref<T>>& refs, bool optional = false) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::RefList;
    f.optional = optional;
    f.count = [&refs] { return refs.size(); };
    f.get = [&refs](size_t i) -> Tracked* { return i < refs.size() ? refs[i].Get() : nullptr; };
    list_.push_back(std::move(f));
  }
  void Add(std::string name, int& v) { Scalar(std::move(name), FieldKind::Int).intValue = &v; }
  void Add(std::string name, float& v) { Scalar(std::move(name), FieldKind::Float).floatValue = &v; }
  void Add(std::string name, bool& v) { Scalar(std::move(name), FieldKind::Bool).boolValue = &v; }

  const std::vector<FieldInfo>& List() const { return list_; }
  const FieldInfo* Find(std::string_view name) const {
    for (const auto& f : list_)
      if (f.name == name) return &f;
    return nullptr;
  }

 private:
  FieldInfo& Scalar(std::string name, FieldKind kind) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = kind;
    list_.push_back(std::move(f));
    return list_.back();
  }
  std::vector<FieldInfo> list_;
  std::vector<OperationInfo> operations_;
};

}  // namespace engine
