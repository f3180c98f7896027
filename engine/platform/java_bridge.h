#pragma once
// The bridge to the device's Java runtime: Java objects made by class name, instance and static
// calls and field reads by member name, with strings, 32/64-bit integers, booleans, doubles and
// other Java objects as arguments and results. On a desktop the classes are stand-ins
// registered by name (JavaRuntime::RegisterClass); every call is recorded in the "native"
// section of the platform record.
//
// A call that the runtime cannot serve (unknown class or member, wrong arguments, a Java
// exception) answers with a JavaResult whose `ok` is false and whose `error` says why; the
// typed forms then give the result type's default value and keep the error in lastError().
#include <map>
#include <type_traits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class JavaInstance;
using JavaObjectRef = std::shared_ptr<JavaInstance>;

// A Java value. Integers keep their width: an int is a boxed 32-bit Integer, a long long a
// boxed 64-bit Long.
using JavaValue = std::variant<std::monostate, bool, int, long long, double, std::string, JavaObjectRef>;
using JavaArgs = std::vector<JavaValue>;

struct JavaResult {
    bool ok = true;
    JavaValue value;
    std::string error;  // the exception's text when !ok
    static JavaResult Fail(std::string why) { return {false, {}, std::move(why)}; }
};

// One live Java object (or a class's static side). Stand-ins implement it.
class JavaInstance {
public:
    virtual ~JavaInstance() = default;
    virtual std::string className() const = 0;
    virtual JavaResult Call(const std::string& method, const JavaArgs& args) = 0;
    virtual JavaResult Get(const std::string& field) {
        return JavaResult::Fail("java.lang.NoSuchFieldError: " + field);
    }
    virtual JavaResult Set(const std::string& field, const JavaValue&) {
        return JavaResult::Fail("java.lang.NoSuchFieldError: " + field);
    }
};

// A Java class as the runtime knows it: its constructor and its static members.
class JavaClassBinding {
public:
    virtual ~JavaClassBinding() = default;
    virtual JavaResult New(const JavaArgs& args);  // fails unless overridden
    virtual JavaResult CallStatic(const std::string& method, const JavaArgs& args);
    virtual JavaResult GetStatic(const std::string& field);
};

// One recorded Java call.
struct JavaCallRecord {
    double t = 0;
    std::string className;
    std::string method;  // "<init>" for a constructor, "get:FIELD" for a field read
    bool isStatic = false;
    JavaArgs args;
    bool ok = true;
};

class JavaRuntime {
public:
    // Replaces any earlier binding of that name. Main thread.
    static void RegisterClass(const std::string& className, std::shared_ptr<JavaClassBinding> binding);
    static void UnregisterClass(const std::string& className);
    static std::shared_ptr<JavaClassBinding> FindClass(const std::string& className);
    // The running activity ("currentActivity" of the player's activity class): starts intents.
    static JavaObjectRef currentActivity();
    static void SetCurrentActivity(JavaObjectRef activity);
    // The calls since the last clear; main thread.
    static const std::vector<JavaCallRecord>& Calls();
    static void ClearCalls();
    static void Record(JavaCallRecord record);
    // The built-in desktop classes: "java.lang.System" (getProperty) and
    // "android.content.Intent", and a current activity that records started intents.
    static void RegisterBuiltinClasses();
};

class AndroidJavaObject;
// Arguments as the bridge boxes them.
inline JavaValue ToJava(const char* s) { return std::string(s); }
inline JavaValue ToJava(std::string s) { return s; }
inline JavaValue ToJava(bool b) { return b; }
inline JavaValue ToJava(int i) { return i; }
inline JavaValue ToJava(long long l) { return l; }
inline JavaValue ToJava(long l) { return static_cast<long long>(l); }
inline JavaValue ToJava(double d) { return d; }
inline JavaValue ToJava(float f) { return double(f); }
inline JavaValue ToJava(JavaObjectRef o) { return o; }
inline JavaValue ToJava(JavaValue v) { return v; }
JavaValue ToJava(const AndroidJavaObject& o);

// Text of a value for logs and the report: strings as they are, numbers in decimal, objects by
// class name.
std::string JavaValueText(const JavaValue& v);

// Converts a result value to a C++ type; false when the kinds do not match.
template <class T>
bool JavaValueAs(const JavaValue& v, T& out);

// The engine's counterpart of a Java object handle. Copies share the same Java object.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    // Creates an object of that class with the constructor arguments; invalid (and lastError
    // set) when the class is unknown or its constructor fails.
    explicit AndroidJavaObject(const std::string& className, JavaArgs ctorArgs = {});
    // Wraps an object a call returned.
    explicit AndroidJavaObject(JavaObjectRef ref);

    bool valid() const { return ref_ != nullptr; }
    const std::string& className() const { return className_; }
    JavaObjectRef ref() const { return ref_; }
    const std::string& lastError() const { return lastError_; }

    // Instance calls: `obj.Call("showMessage", text)`, `obj.Call<bool>("isAppInstalled", id)`.
    JavaResult Invoke(const std::string& method, const JavaArgs& args = {});
    template <class R = void, class... A>
    R Call(const std::string& method, A&&... args) {
        return typed<R>(Invoke(method, JavaArgs{ToJava(std::forward<A>(args))...}));
    }
    template <class R>
    R Get(const std::string& field) {
        return typed<R>(GetField(field));
    }
    JavaResult GetField(const std::string& field);
    JavaResult SetField(const std::string& field, const JavaValue& value);

    // Static members of this object's class.
    JavaResult InvokeStatic(const std::string& method, const JavaArgs& args = {});
    template <class R = void, class... A>
    R CallStatic(const std::string& method, A&&... args) {
        return typed<R>(InvokeStatic(method, JavaArgs{ToJava(std::forward<A>(args))...}));
    }
    JavaResult GetStaticField(const std::string& field);
    template <class R>
    R GetStatic(const std::string& field) {
        return typed<R>(GetStaticField(field));
    }

    // Lets go of the Java object (the handle's release); later calls fail.
    void Dispose();

protected:
    std::string className_;
    JavaObjectRef ref_;
    std::string lastError_;
    bool classOnly_ = false;

    template <class R>
    R typed(const JavaResult& r) {
        if constexpr (std::is_void_v<R>) {
            return;
        } else {
            R out{};
            if (!r.ok) return out;
            if (!JavaValueAs(r.value, out)) lastError_ = "result is not of the asked type";
            return out;
        }
    }
};

// A class's static side only: `AndroidJavaClass("java.lang.System").CallStatic<std::string>(
// "getProperty", "os.arch")`.
class AndroidJavaClass : public AndroidJavaObject {
public:
    explicit AndroidJavaClass(const std::string& className);
    bool known() const { return known_; }

private:
    bool known_ = false;
};

// The Intent extras and actions the game's sharing uses, as Android defines them.
namespace Intent {
inline constexpr const char* ACTION_SEND = "android.intent.action.SEND";
inline constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
inline constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
}  // namespace Intent

// An intent that a stand-in activity was asked to start.
struct StartedIntent {
    double t = 0;
    std::string action;
    std::string type;
    std::string package;  // empty: the system's chooser
    std::map<std::string, std::string> extras;
};
const std::vector<StartedIntent>& StartedIntents();
void ClearStartedIntents();

// ---- template definitions ----
template <class T>
bool JavaValueAs(const JavaValue& v, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
    } else if constexpr (std::is_same_v<T, int>) {
        if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    } else if constexpr (std::is_same_v<T, long long>) {
        if (auto* l = std::get_if<long long>(&v)) return out = *l, true;
        if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    } else if constexpr (std::is_same_v<T, double>) {
        if (auto* d = std::get_if<double>(&v)) return out = *d, true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
        if (std::holds_alternative<std::monostate>(v)) return out.clear(), true;  // null String
    } else if constexpr (std::is_same_v<T, AndroidJavaObject>) {
        if (auto* o = std::get_if<JavaObjectRef>(&v)) return out = AndroidJavaObject(*o), true;
    } else if constexpr (std::is_same_v<T, JavaValue>) {
        return out = v, true;
    }
    return false;
}

}  // namespace engine
