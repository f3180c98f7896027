#include "engine/platform/java_bridge.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/application.h"
#include "engine/platform/platform_record.h"
#include "engine/time/time.h"

namespace engine {
namespace {
struct JavaBridgeState {
    std::map<std::string, std::shared_ptr<JavaClassBinding>> classes;
    std::vector<JavaCallRecord> calls;
    JavaObjectRef activity;
    std::vector<StartedIntent> intents;
};
JavaBridgeState& javaBridgeState() {
    static JavaBridgeState s;
    return s;
}

nlohmann::json toJson(const JavaValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* l = std::get_if<long long>(&v)) return *l;
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* o = std::get_if<JavaObjectRef>(&v)) {
        if (!*o) return nullptr;
        // Appended piece by piece: `"<" + std::string&&` inserts at the front, which GCC 12 at -O3
        // misreads as an overlapping copy (-Wrestrict).
        std::string name = "<";
        name += (*o)->className();
        name += '>';
        return name;
    }
    return nullptr;
}

void record(const std::string& cls, const std::string& method, bool isStatic, const JavaArgs& args, bool ok) {
    JavaCallRecord r{Time::realtimeSinceStartupAsDouble(), cls, method, isStatic, args, ok};
    JavaRuntime::Record(std::move(r));
}

std::string argString(const JavaArgs& args, size_t i) {
    if (i < args.size())
        if (auto* s = std::get_if<std::string>(&args[i])) return *s;
    return {};
}

// java.lang.System: the properties the game asks about.
class SystemClass : public JavaClassBinding {
public:
    JavaResult CallStatic(const std::string& method, const JavaArgs& args) override {
        if (method != "getProperty" || args.size() != 1 || !std::holds_alternative<std::string>(args[0]))
            return JavaClassBinding::CallStatic(method, args);
        const std::string key = std::get<std::string>(args[0]);
        if (key == "os.arch") return {true, Application::osArch(), {}};
        if (key == "os.name") return {true, std::string("Linux"), {}};
        if (key == "line.separator") return {true, std::string("\n"), {}};
        return {true, std::monostate{}, {}};  // an unknown property is null
    }
};

// android.content.Intent: the members a share intent needs.
class IntentObject : public JavaInstance {
public:
    StartedIntent intent;
    bool chooser = false;
    std::string className() const override { return "android.content.Intent"; }
    JavaResult Call(const std::string& method, const JavaArgs& args) override {
        if (method == "setAction" && args.size() == 1) intent.action = argString(args, 0);
        else if (method == "setType" && args.size() == 1) intent.type = argString(args, 0);
        else if (method == "setPackage" && args.size() == 1) intent.package = argString(args, 0);
        else if (method == "putExtra" && args.size() == 2) intent.extras[argString(args, 0)] = JavaValueText(args[1]);
        else if (method == "getAction") return {true, intent.action, {}};
        else if (method == "getPackage") return {true, intent.package, {}};
        else return JavaResult::Fail("java.lang.NoSuchMethodError: android.content.Intent." + method);
        return {true, std::monostate{}, {}};
    }
};

class IntentClass : public JavaClassBinding {
public:
    JavaResult New(const JavaArgs& args) override {
        auto o = std::make_shared<IntentObject>();
        if (!args.empty()) o->intent.action = argString(args, 0);
        return {true, JavaObjectRef(o), {}};
    }
    JavaResult GetStatic(const std::string& field) override {
        if (field == "ACTION_SEND") return {true, std::string(Intent::ACTION_SEND), {}};
        if (field == "EXTRA_SUBJECT") return {true, std::string(Intent::EXTRA_SUBJECT), {}};
        if (field == "EXTRA_TEXT") return {true, std::string(Intent::EXTRA_TEXT), {}};
        return JavaClassBinding::GetStatic(field);
    }
    JavaResult CallStatic(const std::string& method, const JavaArgs& args) override {
        // createChooser(intent, title): the same intent, shown through the system's chooser.
        if (method == "createChooser" && !args.empty())
            if (auto* o = std::get_if<JavaObjectRef>(&args[0]))
                if (auto* in = dynamic_cast<IntentObject*>(o->get())) {
                    auto c = std::make_shared<IntentObject>(*in);
                    c->chooser = true;
                    return {true, JavaObjectRef(c), {}};
                }
        return JavaClassBinding::CallStatic(method, args);
    }
};

// The running activity: starting an intent records it (a desktop has no apps to hand it to).
class DesktopActivity : public JavaInstance {
public:
    std::string className() const override { return "android.app.Activity"; }
    JavaResult Call(const std::string& method, const JavaArgs& args) override {
        if (method == "startActivity" && args.size() == 1)
            if (auto* o = std::get_if<JavaObjectRef>(&args[0]))
                if (auto* in = dynamic_cast<IntentObject*>(o->get())) {
                    StartedIntent s = in->intent;
                    if (in->chooser) s.package.clear();
                    s.t = Time::realtimeSinceStartupAsDouble();
                    javaBridgeState().intents.push_back(s);
                    return {true, std::monostate{}, {}};
                }
        return JavaResult::Fail("java.lang.NoSuchMethodError: android.app.Activity." + method);
    }
};
}  // namespace

JavaResult JavaClassBinding::New(const JavaArgs&) { return JavaResult::Fail("java.lang.InstantiationException"); }
JavaResult JavaClassBinding::CallStatic(const std::string& method, const JavaArgs&) {
    return JavaResult::Fail("java.lang.NoSuchMethodError: " + method);
}
JavaResult JavaClassBinding::GetStatic(const std::string& field) {
    return JavaResult::Fail("java.lang.NoSuchFieldError: " + field);
}

void JavaRuntime::RegisterClass(const std::string& className, std::shared_ptr<JavaClassBinding> binding) {
    javaBridgeState().classes[className] = std::move(binding);
}
void JavaRuntime::UnregisterClass(const std::string& className) { javaBridgeState().classes.erase(className); }
std::shared_ptr<JavaClassBinding> JavaRuntime::FindClass(const std::string& className) {
    auto it = javaBridgeState().classes.find(className);
    return it == javaBridgeState().classes.end() ? nullptr : it->second;
}
JavaObjectRef JavaRuntime::currentActivity() {
    if (!javaBridgeState().activity) javaBridgeState().activity = std::make_shared<DesktopActivity>();
    return javaBridgeState().activity;
}
void JavaRuntime::SetCurrentActivity(JavaObjectRef activity) { javaBridgeState().activity = std::move(activity); }
const std::vector<JavaCallRecord>& JavaRuntime::Calls() { return javaBridgeState().calls; }
void JavaRuntime::ClearCalls() { javaBridgeState().calls.clear(); }

void JavaRuntime::Record(JavaCallRecord r) {
    nlohmann::json args = nlohmann::json::array();
    for (auto& a : r.args) args.push_back(toJson(a));
    nlohmann::json entry = {{"class", r.className}, {"method", r.method}, {"args", args}};
    if (r.isStatic) entry["static"] = true;
    if (!r.ok) entry["ok"] = false;
    PlatformRecord::Add("native", std::move(entry), r.t);
    javaBridgeState().calls.push_back(std::move(r));
}

void JavaRuntime::RegisterBuiltinClasses() {
    RegisterClass("java.lang.System", std::make_shared<SystemClass>());
    RegisterClass("android.content.Intent", std::make_shared<IntentClass>());
}

std::string JavaValueText(const JavaValue& v) {
    auto j = toJson(v);
    if (j.is_string()) return j.get<std::string>();
    if (j.is_null()) return "null";
    // Arrays may carry stored strings of any bytes.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JavaValue ToJava(const AndroidJavaObject& o) { return o.ref(); }

const std::vector<StartedIntent>& StartedIntents() { return javaBridgeState().intents; }
void ClearStartedIntents() { javaBridgeState().intents.clear(); }
void RecordStartedIntent(StartedIntent intent) {
    intent.t = Time::realtimeSinceStartupAsDouble();
    javaBridgeState().intents.push_back(std::move(intent));
}

// ---- AndroidJavaObject ----

AndroidJavaObject::AndroidJavaObject(const std::string& className, JavaArgs ctorArgs) : className_(className) {
    auto binding = JavaRuntime::FindClass(className);
    JavaResult r = binding ? binding->New(ctorArgs) : JavaResult::Fail("java.lang.ClassNotFoundException: " + className);
    if (r.ok)
        if (auto* o = std::get_if<JavaObjectRef>(&r.value)) ref_ = *o;
    if (r.ok && !ref_) r = JavaResult::Fail("constructor gave no object");
    if (!r.ok) lastError_ = r.error;
    record(className, "<init>", false, ctorArgs, r.ok);
}

AndroidJavaObject::AndroidJavaObject(JavaObjectRef ref) : ref_(std::move(ref)) {
    if (ref_) className_ = ref_->className();
}

JavaResult AndroidJavaObject::Invoke(const std::string& method, const JavaArgs& args) {
    JavaResult r = ref_ ? ref_->Call(method, args) : JavaResult::Fail("java.lang.NullPointerException: " + method);
    if (!r.ok) lastError_ = r.error;
    record(className_, method, false, args, r.ok);
    return r;
}

JavaResult AndroidJavaObject::GetField(const std::string& field) {
    JavaResult r = ref_ ? ref_->Get(field) : JavaResult::Fail("java.lang.NullPointerException: " + field);
    if (!r.ok) lastError_ = r.error;
    record(className_, "get:" + field, false, {}, r.ok);
    return r;
}

JavaResult AndroidJavaObject::SetField(const std::string& field, const JavaValue& value) {
    JavaResult r = ref_ ? ref_->Set(field, value) : JavaResult::Fail("java.lang.NullPointerException: " + field);
    if (!r.ok) lastError_ = r.error;
    record(className_, "set:" + field, false, {value}, r.ok);
    return r;
}

JavaResult AndroidJavaObject::InvokeStatic(const std::string& method, const JavaArgs& args) {
    auto binding = className_.empty() ? nullptr : JavaRuntime::FindClass(className_);
    JavaResult r = binding ? binding->CallStatic(method, args)
                           : JavaResult::Fail("java.lang.ClassNotFoundException: " + className_);
    if (!r.ok) lastError_ = r.error;
    record(className_, method, true, args, r.ok);
    return r;
}

JavaResult AndroidJavaObject::GetStaticField(const std::string& field) {
    auto binding = className_.empty() ? nullptr : JavaRuntime::FindClass(className_);
    JavaResult r = binding ? binding->GetStatic(field) : JavaResult::Fail("java.lang.ClassNotFoundException: " + className_);
    if (!r.ok) lastError_ = r.error;
    record(className_, "get:" + field, true, {}, r.ok);
    return r;
}

void AndroidJavaObject::Dispose() {
    ref_.reset();
    className_.clear();
}

AndroidJavaClass::AndroidJavaClass(const std::string& className) {
    className_ = className;
    classOnly_ = true;
    known_ = JavaRuntime::FindClass(className) != nullptr;
    if (!known_) lastError_ = "java.lang.ClassNotFoundException: " + className;
}

}  // namespace engine
