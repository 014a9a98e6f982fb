#pragma once
// Field declarations. Each component, and each plain record a component holds,
// lists its data fields once; that one list loads them from a scene or template
// file, checks a file before anything is built, writes them back out and copies
// them when a live object is cloned.
//
//   struct EnvironmentData {
//     Ref<GameObject> environmentObject;
//     Color backgroundColor;
//     static void DeclareFields(FieldList<EnvironmentData>& f) {
//       f.Add("environmentObject", &EnvironmentData::environmentObject)
//        .Add("backgroundColor", &EnvironmentData::backgroundColor);
//     }
//   };
//   class Level : public Component {
//    public:
//     static void DeclareFields(FieldList<Level>& f) {
//       f.Add("maxGunIndex", &Level::maxGunIndex).Add("variants", &Level::variants);
//     }
//     int maxGunIndex = 0;
//     std::array<Ref<GameObject>, 2> variants;
//   };
//
// A subclass that adds fields starts with f.Inherit<Base>(); one that adds none
// needs no DeclareFields of its own (it gets its base's).
//
// Field types: bool, the integer types, float, double, std::string, Vector2/3/4,
// Quaternion (Euler degrees [x, y, z]), Color ([r, g, b(, a)] or "#RRGGBB[AA]"),
// enums (with RS_ENUM_NAMES: the name or the number), std::vector<T> and
// std::array<T, N> of field types, records (structs with DeclareFields),
// Ref<GameObject>, Ref<T> of a component type or interface, TemplateRef,
// AnimationCurve (an array of keys {"time", "value", "inTangent", "outTangent"}),
// LayerMask (a list of layer names or numbers, or the bits as a number).
//
// A component type also lists the operations that files may bind to widget
// events (SceneEvent.h), with f.Method("OpenPanel", &SettingsPanel::OpenPanel).
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/assets/FieldCopier.h"
#include "platform/assets/FieldReader.h"
#include "platform/assets/FieldWriter.h"
#include "platform/assets/Layers.h"
#include "platform/assets/SceneMethod.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Json.h"
#include "platform/core/JsonRecord.h"
#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

template <class T>
class FieldList;

/// One named value of an enum, for RS_ENUM_NAMES.
template <class E>
struct EnumName {
  E value;
  const char* name;
};

/// Names the values of an enum so that files can use the names (numbers are
/// accepted too). Use it in the enum's namespace, after the enum:
///   RS_ENUM_NAMES(GameState, {GameState::Standby, "Standby"}, {GameState::Playing, "Playing"})
#define RS_ENUM_NAMES(Enum, ...)                                                          \
  [[maybe_unused]] inline std::span<const ::rs::EnumName<Enum>> RsEnumNames(Enum*) {      \
    static constexpr ::rs::EnumName<Enum> kNames[] = {__VA_ARGS__};                       \
    return kNames;                                                                        \
  }

namespace detail {
template <class B>
B* FieldsOwner(void (*)(FieldList<B>&));
}  // namespace detail

/// T declares its fields, itself or through a base class.
template <class T>
concept DeclaresFields = requires { detail::FieldsOwner(&T::DeclareFields); };

/// The field list of T, built on first use from T::DeclareFields (empty when T declares none).
template <class T>
const FieldList<T>& FieldsOf();

/// How values of type V are read, written and copied. Specialised below for each field type.
template <class V, class Enable = void>
struct FieldCodec {
  static_assert(sizeof(V) == 0, "this type cannot be a field: see the list of field types in Fields.h");
};

/// The fields of a type T, in declaration order.
template <class T>
class FieldList {
 public:
  /// Declares a field stored in `member` (a member of T or of one of its bases).
  template <class V, class C>
    requires std::is_base_of_v<C, T>
  FieldList& Add(std::string_view name, V C::*member) {
    AddEntry(std::make_shared<const Member<V>>(std::string(name), static_cast<V T::*>(member)));
    return *this;
  }

  /// Declares every field of base class B (as B::DeclareFields lists them).
  template <class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
  FieldList& Inherit() {
    for (const auto& e : FieldsOf<B>().entries_) AddEntry(std::make_shared<const FromBase<B>>(e));
    // B's operations cast the component to B, which a T is.
    for (const auto& m : FieldsOf<B>().methods_) AddMethod(m);
    for (const auto& hook : FieldsOf<B>().afterRead_)
      afterRead_.push_back([hook](T& target, const Json& j) { hook(static_cast<B&>(target), j); });
    return *this;
  }

  /// Runs `hook` each time Read has read one JSON object of field values into a
  /// target (a file's "fields", an override's), for a field whose effect depends
  /// on which other fields the object gives. Subclasses inherit it.
  FieldList& AfterRead(void (*hook)(T& target, const Json& fields)) {
    afterRead_.push_back(hook);
    return *this;
  }

  /// Declares an operation that files may bind to widget events: a member of T (or
  /// of a base) taking nothing or one bool, float or int (the event's value).
  template <class C, class... A>
    requires(std::is_base_of_v<C, T> && std::is_base_of_v<Component, T> && sizeof...(A) <= 1)
  FieldList& Method(std::string_view name, void (C::*method)(A...)) {
    SceneMethod m;
    m.name = std::string(name);
    m.argument = detail::SceneArgOfEvent<A...>();
    m.call = [method](Component& c, const SceneValue& v) {
      T& target = static_cast<T&>(c);
      if constexpr (sizeof...(A) == 0) (target.*method)();
      else (target.*method)(std::get<A...>(v));
    };
    AddMethod(std::make_shared<const SceneMethod>(std::move(m)));
    return *this;
  }

  /// Reads the members of the JSON object `j` into `target`. Members the object
  /// lacks keep their value; a member that is not a field is an error.
  bool Read(const Json& j, T& target, FieldReader& r) const {
    if (!j.is_object()) return r.Expected("an object of " + detail::TypeName<T>() + " field values", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
      JsonPath::Scope at(r.path(), it.key());
      const Entry* e = Find(it.key());
      if (!e) return r.Fail(UnknownField(it.key()));
      if (!e->Read(it.value(), target, r)) return false;
    }
    for (const auto& hook : afterRead_) hook(target, j);
    return true;
  }
  /// Like Read without a target: reports what Read would reject.
  bool Check(const Json& j, FieldReader& r) const {
    if (!j.is_object()) return r.Expected("an object of " + detail::TypeName<T>() + " field values", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
      JsonPath::Scope at(r.path(), it.key());
      const Entry* e = Find(it.key());
      if (!e) return r.Fail(UnknownField(it.key()));
      if (!e->Check(it.value(), r)) return false;
    }
    return true;
  }
  /// Writes every field of `source` as a member of the JSON object `out`.
  void Write(const T& source, Json& out, FieldWriter& w) const {
    if (!out.is_object()) out = Json::object();
    for (const auto& e : entries_) e->Write(source, out[e->name], w);
  }
  /// Copies every field from `source` to `target`, moving references with `c`.
  void Copy(const T& source, T& target, FieldCopier& c) const {
    for (const auto& e : entries_) e->Copy(source, target, c);
  }

  /// Number of fields and their names, in order.
  size_t size() const { return entries_.size(); }
  const std::string& name(size_t i) const { return entries_[i]->name; }

  /// The operations files may call, in declaration order (inherited ones first).
  const std::vector<std::shared_ptr<const SceneMethod>>& methods() const { return methods_; }

 private:
  template <class>
  friend class FieldList;

  struct Entry {
    explicit Entry(std::string n) : name(std::move(n)) {}
    virtual ~Entry() = default;
    virtual bool Read(const Json& j, T& target, FieldReader& r) const = 0;
    virtual bool Check(const Json& j, FieldReader& r) const = 0;
    virtual void Write(const T& source, Json& out, FieldWriter& w) const = 0;
    virtual void Copy(const T& source, T& target, FieldCopier& c) const = 0;
    std::string name;
  };

  template <class V>
  struct Member final : Entry {
    Member(std::string n, V T::*m) : Entry(std::move(n)), member(m) {}
    bool Read(const Json& j, T& target, FieldReader& r) const override {
      return FieldCodec<V>::Read(j, target.*member, r);
    }
    bool Check(const Json& j, FieldReader& r) const override {
      V scratch{};
      return FieldCodec<V>::Read(j, scratch, r);
    }
    void Write(const T& source, Json& out, FieldWriter& w) const override {
      FieldCodec<V>::Write(source.*member, out, w);
    }
    void Copy(const T& source, T& target, FieldCopier& c) const override {
      FieldCodec<V>::Copy(source.*member, target.*member, c);
    }
    V T::*member;
  };

  template <class B>
  struct FromBase final : Entry {
    using BaseEntry = typename FieldList<B>::Entry;
    explicit FromBase(std::shared_ptr<const BaseEntry> b) : Entry(b->name), base(std::move(b)) {}
    bool Read(const Json& j, T& target, FieldReader& r) const override {
      return base->Read(j, static_cast<B&>(target), r);
    }
    bool Check(const Json& j, FieldReader& r) const override { return base->Check(j, r); }
    void Write(const T& source, Json& out, FieldWriter& w) const override {
      base->Write(static_cast<const B&>(source), out, w);
    }
    void Copy(const T& source, T& target, FieldCopier& c) const override {
      base->Copy(static_cast<const B&>(source), static_cast<B&>(target), c);
    }
    std::shared_ptr<const BaseEntry> base;
  };

  void AddEntry(std::shared_ptr<const Entry> e) {
    // A second field of the same name could never be read: keep the first.
    if (!Find(e->name)) entries_.push_back(std::move(e));
  }
  void AddMethod(std::shared_ptr<const SceneMethod> m) {
    // As for fields, the first of a name holds (virtual operations dispatch anyway).
    for (const auto& have : methods_)
      if (have->name == m->name) return;
    methods_.push_back(std::move(m));
  }
  const Entry* Find(std::string_view name) const {
    for (const auto& e : entries_)
      if (e->name == name) return e.get();
    return nullptr;
  }
  std::string UnknownField(std::string_view key) const {
    std::string s = "unknown field \"" + std::string(key) + "\" of " + detail::TypeName<T>();
    if (entries_.empty()) return s + ", which has no fields";
    s += "; its fields are ";
    for (size_t i = 0; i < entries_.size(); ++i) s += (i ? ", " : "") + entries_[i]->name;
    return s;
  }

  std::vector<std::shared_ptr<const Entry>> entries_;
  std::vector<std::shared_ptr<const SceneMethod>> methods_;
  std::vector<std::function<void(T&, const Json&)>> afterRead_;
};

template <class T>
const FieldList<T>& FieldsOf() {
  static const FieldList<T> list = [] {
    FieldList<T> f;
    if constexpr (DeclaresFields<T>) {
      using Owner = std::remove_pointer_t<decltype(detail::FieldsOwner(&T::DeclareFields))>;
      if constexpr (std::is_same_v<Owner, T>) T::DeclareFields(f);
      else f.template Inherit<Owner>();
    }
    return f;
  }();
  return list;
}

// ---------------------------------------------------------------- codecs

namespace detail {
/// Reads an array of exactly n numbers (n in [minCount, maxCount]); the count read goes to `count`.
bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, int& count, FieldReader& r,
                std::string_view expected);
Json WriteFloats(const float* values, int n);
/// Reads a component reference: "path" or {"path": "...", "index": n}.
bool ReadComponentPath(const Json& j, std::string_view& path, int& index, FieldReader& r,
                       const std::string& typeName);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static bool Read(const Json& j, bool& out, FieldReader& r) {
    if (!j.is_boolean()) return r.Expected("true or false", j);
    out = j.get<bool>();
    return true;
  }
  static void Write(bool v, Json& out, FieldWriter&) { out = v; }
  static void Copy(bool s, bool& d, FieldCopier&) { d = s; }
};

template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct FieldCodec<I> {
  static bool Read(const Json& j, I& out, FieldReader& r) {
    if (j.is_number_unsigned()) {
      auto v = j.get<uint64_t>();
      if (std::in_range<I>(v)) { out = static_cast<I>(v); return true; }
    } else if (j.is_number_integer()) {
      auto v = j.get<int64_t>();
      if (std::in_range<I>(v)) { out = static_cast<I>(v); return true; }
    }
    return r.Expected("an integer from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
                          std::to_string(std::numeric_limits<I>::max()),
                      j);
  }
  static void Write(I v, Json& out, FieldWriter&) { out = v; }
  static void Copy(I s, I& d, FieldCopier&) { d = s; }
};

template <class F>
  requires std::is_floating_point_v<F>
struct FieldCodec<F> {
  static bool Read(const Json& j, F& out, FieldReader& r) {
    if (!j.is_number()) return r.Expected("a number", j);
    const double d = j.get<double>();
    if (!std::isfinite(static_cast<F>(d))) return r.Expected("a number within the range of a float", j);
    out = static_cast<F>(d);
    return true;
  }
  static void Write(F v, Json& out, FieldWriter&) {
    if constexpr (std::is_same_v<F, float>) out = JsonRecord::Float(v);
    else out = v;
  }
  static void Copy(F s, F& d, FieldCopier&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& j, std::string& out, FieldReader& r) {
    if (!j.is_string()) return r.Expected("a string", j);
    out = j.get_ref<const std::string&>();
    return true;
  }
  static void Write(const std::string& v, Json& out, FieldWriter&) { out = v; }
  static void Copy(const std::string& s, std::string& d, FieldCopier&) { d = s; }
};

template <>
struct FieldCodec<Vector2> {
  static bool Read(const Json& j, Vector2& out, FieldReader& r) {
    float v[2];
    int n;
    if (!detail::ReadFloats(j, v, 2, 2, n, r, "[x, y]")) return false;
    out = {v[0], v[1]};
    return true;
  }
  static void Write(Vector2 v, Json& out, FieldWriter&) {
    const float f[] = {v.x, v.y};
    out = detail::WriteFloats(f, 2);
  }
  static void Copy(Vector2 s, Vector2& d, FieldCopier&) { d = s; }
};

template <>
struct FieldCodec<Vector3> {
  static bool Read(const Json& j, Vector3& out, FieldReader& r) {
    float v[3];
    int n;
    if (!detail::ReadFloats(j, v, 3, 3, n, r, "[x, y, z]")) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }
  static void Write(Vector3 v, Json& out, FieldWriter&) {
    const float f[] = {v.x, v.y, v.z};
    out = detail::WriteFloats(f, 3);
  }
  static void Copy(Vector3 s, Vector3& d, FieldCopier&) { d = s; }
};

template <>
struct FieldCodec<Vector4> {
  static bool Read(const Json& j, Vector4& out, FieldReader& r) {
    float v[4];
    int n;
    if (!detail::ReadFloats(j, v, 4, 4, n, r, "[x, y, z, w]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  static void Write(Vector4 v, Json& out, FieldWriter&) {
    const float f[] = {v.x, v.y, v.z, v.w};
    out = detail::WriteFloats(f, 4);
  }
  static void Copy(Vector4 s, Vector4& d, FieldCopier&) { d = s; }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
  static bool Read(const Json& j, Quaternion& out, FieldReader& r) {
    float v[3];
    int n;
    if (!detail::ReadFloats(j, v, 3, 3, n, r, "Euler angles in degrees [x, y, z]")) return false;
    out = Quaternion::Euler(v[0], v[1], v[2]);
    return true;
  }
  static void Write(Quaternion q, Json& out, FieldWriter&) {
    const Vector3 e = q.EulerAngles();
    const float f[] = {e.x, e.y, e.z};
    out = detail::WriteFloats(f, 3);
  }
  static void Copy(Quaternion s, Quaternion& d, FieldCopier&) { d = s; }
};

template <>
struct FieldCodec<Color> {
  static bool Read(const Json& j, Color& out, FieldReader& r);
  static void Write(Color c, Json& out, FieldWriter&) {
    const float f[] = {c.r, c.g, c.b, c.a};
    out = detail::WriteFloats(f, 4);
  }
  static void Copy(Color s, Color& d, FieldCopier&) { d = s; }
};

/// A keyframed curve: an array of keys in increasing time, each
/// {"time": t, "value": v, "inTangent": a, "outTangent": b}; the tangents default to 0
/// (flat), and "Infinity" / "-Infinity" as a tangent draws a step. [] is an empty curve.
template <>
struct FieldCodec<AnimationCurve> {
  static bool Read(const Json& j, AnimationCurve& out, FieldReader& r);
  static void Write(const AnimationCurve& c, Json& out, FieldWriter&);
  static void Copy(const AnimationCurve& s, AnimationCurve& d, FieldCopier&) { d = s; }
};

/// A set of layers: a list of layer names or numbers (["Obstacle", 12]), or the bits
/// as a number. An unknown name is an error. Written as names when every layer in it
/// has one, else as the number.
template <>
struct FieldCodec<LayerMask> {
  static bool Read(const Json& j, LayerMask& out, FieldReader& r);
  static void Write(LayerMask m, Json& out, FieldWriter&);
  static void Copy(LayerMask s, LayerMask& d, FieldCopier&) { d = s; }
};

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static constexpr bool kNamed = requires(E* e) { RsEnumNames(e); };

  static bool Read(const Json& j, E& out, FieldReader& r) {
    using U = std::underlying_type_t<E>;
    if constexpr (kNamed) {
      const auto names = RsEnumNames(static_cast<E*>(nullptr));
      if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (const auto& n : names)
          if (s == n.name) { out = n.value; return true; }
      } else if (j.is_number_integer()) {
        for (const auto& n : names)
          if (j == static_cast<int64_t>(static_cast<U>(n.value))) { out = n.value; return true; }
      }
      std::string expected = "one of ";
      for (size_t i = 0; i < names.size(); ++i) expected += (i ? ", " : "") + std::string(names[i].name);
      return r.Expected(expected + " (or its number)", j);
    } else {
      U v{};
      if (!FieldCodec<U>::Read(j, v, r)) return false;
      out = static_cast<E>(v);
      return true;
    }
  }
  static void Write(E v, Json& out, FieldWriter&) {
    using U = std::underlying_type_t<E>;
    if constexpr (kNamed) {
      for (const auto& n : RsEnumNames(static_cast<E*>(nullptr)))
        if (n.value == v) { out = n.name; return; }
    }
    out = static_cast<U>(v);
  }
  static void Copy(E s, E& d, FieldCopier&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& out, FieldReader& r) {
    if (!j.is_array()) return r.Expected("an array", j);
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      JsonPath::Scope at(r.path(), i);
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        if (!FieldCodec<bool>::Read(j[i], b, r)) return false;
        out[i] = b;
      } else {
        if (!FieldCodec<T>::Read(j[i], out[i], r)) return false;
      }
    }
    return true;
  }
  static void Write(const std::vector<T>& v, Json& out, FieldWriter& w) {
    out = Json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      Json e;
      if constexpr (std::is_same_v<T, bool>) FieldCodec<bool>::Write(v[i], e, w);
      else FieldCodec<T>::Write(v[i], e, w);
      out.push_back(std::move(e));
    }
  }
  static void Copy(const std::vector<T>& s, std::vector<T>& d, FieldCopier& c) {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      d = s;
    } else {
      d.resize(s.size());
      for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], c);
    }
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static bool Read(const Json& j, std::array<T, N>& out, FieldReader& r) {
    if (!j.is_array() || j.size() != N) return r.Expected("an array of " + std::to_string(N), j);
    for (size_t i = 0; i < N; ++i) {
      JsonPath::Scope at(r.path(), i);
      if (!FieldCodec<T>::Read(j[i], out[i], r)) return false;
    }
    return true;
  }
  static void Write(const std::array<T, N>& v, Json& out, FieldWriter& w) {
    out = Json::array();
    for (const T& e : v) {
      Json x;
      FieldCodec<T>::Write(e, x, w);
      out.push_back(std::move(x));
    }
  }
  static void Copy(const std::array<T, N>& s, std::array<T, N>& d, FieldCopier& c) {
    for (size_t i = 0; i < N; ++i) FieldCodec<T>::Copy(s[i], d[i], c);
  }
};

/// A plain record that declares its own fields: a JSON object.
template <class R>
  requires(DeclaresFields<R> && !std::is_base_of_v<Object, R>)
struct FieldCodec<R> {
  static bool Read(const Json& j, R& out, FieldReader& r) { return FieldsOf<R>().Read(j, out, r); }
  static void Write(const R& v, Json& out, FieldWriter& w) {
    out = Json::object();
    FieldsOf<R>().Write(v, out, w);
  }
  static void Copy(const R& s, R& d, FieldCopier& c) { FieldsOf<R>().Copy(s, d, c); }
};

/// An object of the same file, by path ("Root/Child"), or null.
template <>
struct FieldCodec<Ref<GameObject>> {
  static bool Read(const Json& j, Ref<GameObject>& out, FieldReader& r) {
    if (j.is_null()) { out = nullptr; return true; }
    if (!j.is_string()) return r.Expected("the path of an object in this file (\"Root/Child\") or null", j);
    GameObject* go = nullptr;
    if (!r.FindObject(j.get_ref<const std::string&>(), go)) return false;
    out = go;
    return true;
  }
  static void Write(const Ref<GameObject>& v, Json& out, FieldWriter& w) { out = w.ObjectRef(v.Get()); }
  static void Copy(const Ref<GameObject>& s, Ref<GameObject>& d, FieldCopier& c) { d = c.Map(s.Get()); }
};

/// The transform of an object of the same file, by path ("Root/Child"), or null.
template <>
struct FieldCodec<Ref<Transform>> {
  static bool Read(const Json& j, Ref<Transform>& out, FieldReader& r) {
    Ref<GameObject> go;
    if (!FieldCodec<Ref<GameObject>>::Read(j, go, r)) return false;
    out = go ? &go->transform() : nullptr;
    return true;
  }
  static void Write(const Ref<Transform>& v, Json& out, FieldWriter& w) {
    out = w.ObjectRef(v ? &v->gameObject() : nullptr);
  }
  static void Copy(const Ref<Transform>& s, Ref<Transform>& d, FieldCopier& c) {
    GameObject* go = s ? c.Map(&s->gameObject()) : nullptr;
    d = go ? &go->transform() : nullptr;
  }
};

/// A component of the same file: the path of its object, then the first (or the
/// index-th) component there that is a T; or null.
template <class T>
struct FieldCodec<Ref<T>> {
  static Component* AsComponent(T* p) {
    if constexpr (std::is_base_of_v<Component, T>) return p;
    else return dynamic_cast<Component*>(p);
  }
  static T* FromComponent(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  static bool Read(const Json& j, Ref<T>& out, FieldReader& r) {
    if (j.is_null()) { out = nullptr; return true; }
    std::string_view path;
    int index = 0;
    if (!detail::ReadComponentPath(j, path, index, r, detail::TypeName<T>())) return false;
    Component* c = nullptr;
    if (!r.FindComponent(path, index, ComponentMatcher::For<T>(), c)) return false;
    out = c ? FromComponent(c) : nullptr;
    return true;
  }
  static void Write(const Ref<T>& v, Json& out, FieldWriter& w) {
    T* p = v.Get();
    out = w.ComponentRef(p ? AsComponent(p) : nullptr, ComponentMatcher::For<T>());
  }
  static void Copy(const Ref<T>& s, Ref<T>& d, FieldCopier& c) {
    T* p = s.Get();
    d = p ? FromComponent(c.Map(AsComponent(p))) : nullptr;
  }
};

/// A template by asset path ("prefabs/Stickman"), or null.
template <>
struct FieldCodec<TemplateRef> {
  static bool Read(const Json& j, TemplateRef& out, FieldReader& r) {
    if (j.is_null()) { out = TemplateRef(); return true; }
    if (!j.is_string()) return r.Expected("a template's asset path (\"prefabs/Name\") or null", j);
    const auto& path = j.get_ref<const std::string&>();
    if (!r.CheckTemplatePath(path)) return false;
    out = TemplateRef(path);
    return true;
  }
  static void Write(const TemplateRef& v, Json& out, FieldWriter&) {
    if (v.empty()) out = nullptr;
    else out = v.path();
  }
  static void Copy(const TemplateRef& s, TemplateRef& d, FieldCopier&) { d = s; }
};

}  // namespace rs
