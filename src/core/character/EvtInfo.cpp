/*
 * Converts event tracks between JSON text and EvtInfo records. Parse checks the outer object and
 * array, then ReadEvent builds each record through small typed readers; ToJson walks the same
 * fields in the other direction through WriteEvent. The readers report a wrong type by throwing
 * std::invalid_argument, which passes straight through Parse, so a caller gets either the whole
 * list or none of it. A new field has to be added to the constructor, ReadEvent, WriteEvent and
 * Describe alike.
 */
#include "core/character/EvtInfo.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using namespace Engine;

namespace {

using Json = rapidjson::Value;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// As for every stored record: a member that is missing leaves its field at
// its zero value, so that older files and hand-written ones still load.
const Json* Member(const Json& object, const char* name) {
    // FindMember needs an object, so callers check IsObject before they come here.
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

float Number(const Json& object, const char* name) {
    const Json* value = Member(object, name);
    if (!value) {
        return 0;
    }
    // Only an absent member counts as zero; one that is present but null or text throws.
    if (!value->IsNumber()) {
        throw std::invalid_argument(std::string(name) + " wants a number");
    }
    return value->GetFloat();
}

/// A whole number, also when written with a fraction of zero (2.0).
int WholeNumber(const Json& object, const char* name) {
    const Json* value = Member(object, name);
    if (!value) {
        return 0;
    }
    if (value->IsInt()) {
        return value->GetInt();
    }
    if (value->IsDouble()) {
        double number = value->GetDouble();
        // The range is checked before the cast, since converting an out-of-range double to int is
        // undefined. So 2.0 gives 2, while 2.5 and 1e10 fall through to the throw.
        if (std::trunc(number) == number && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            return static_cast<int>(number);
        }
    }
    throw std::invalid_argument(std::string(name) + " wants a whole number");
}

Vector3 Vector(const Json& object, const char* name) {
    const Json* value = Member(object, name);
    if (!value) {
        // A missing "scale" therefore loads as (0, 0, 0), not as 1. Components default singly too:
        // {"x": 1} gives (1, 0, 0).
        return Vector3(0.0f);
    }
    if (!value->IsObject()) {
        throw std::invalid_argument(std::string(name) + " wants {\"x\", \"y\", \"z\"}");
    }
    return {Number(*value, "x"), Number(*value, "y"), Number(*value, "z")};
}

EvtInfo ReadEvent(const Json& json) {
    if (!json.IsObject()) {
        throw std::invalid_argument("an event wants an object");
    }
    const Json* fx = Member(json, "fxIndex");
    // Unlike the other members, fxIndex may be null, which reads as an empty name just as a
    // missing one does.
    if (fx && !fx->IsString() && !fx->IsNull()) {
        throw std::invalid_argument("fxIndex wants a text");
    }
    // Enumeration numbers are cast as they stand, without a check against the declared values, so
    // code that switches on them can meet others.
    return EvtInfo(WholeNumber(json, "skillId"), static_cast<EnumEvtType>(WholeNumber(json, "evtType")),
                   Vector(json, "pos"), Vector(json, "rotate"), Vector(json, "scale"),
                   fx && fx->IsString() ? fx->GetString() : "", Number(json, "time"),
                   Number(json, "transTime"), static_cast<EnumFXPosType>(WholeNumber(json, "posType")),
                   static_cast<EnumShakeLevel>(WholeNumber(json, "shakeLv")));
}

void WriteVector(Writer& out, const char* name, Vector3 v) {
    out.Key(name);
    out.StartObject();
    out.Key("x");
    // The float widens to double and may print with more digits than were typed, but GetFloat
    // narrows it to the same float on reading.
    out.Double(v.x);
    out.Key("y");
    out.Double(v.y);
    out.Key("z");
    out.Double(v.z);
    out.EndObject();
}

// Writes the fields in the order the struct declares them; ReadEvent finds them by name, so the
// order does not matter for loading.
void WriteEvent(Writer& out, const EvtInfo& e) {
    out.StartObject();
    out.Key("evtType");
    out.Int(static_cast<int>(e.evtType));
    out.Key("posType");
    out.Int(static_cast<int>(e.posType));
    WriteVector(out, "pos", e.pos);
    WriteVector(out, "rotate", e.rotate);
    WriteVector(out, "scale", e.scale);
    out.Key("fxIndex");
    out.String(e.fxIndex.c_str(), static_cast<rapidjson::SizeType>(e.fxIndex.size()));
    out.Key("time");
    out.Double(e.time);
    out.Key("transTime");
    out.Double(e.transTime);
    out.Key("skillId");
    out.Int(e.skillId);
    out.Key("shakeLv");
    out.Int(static_cast<int>(e.shakeLv));
    out.EndObject();
}

}  // namespace

// The parameters run in a different order from the fields, with skillId first. Three vectors and
// two floats stand side by side, so swapped arguments would still compile.
EvtInfo::EvtInfo(int skillId, EnumEvtType evtType, Vector3 pos, Vector3 rotate, Vector3 scale,
                 std::string fxIndex, float time, float transTime, EnumFXPosType posType,
                 EnumShakeLevel shakeLv)
    : evtType(evtType),
      posType(posType),
      pos(pos),
      rotate(rotate),
      scale(scale),
      fxIndex(std::move(fxIndex)),
      time(time),
      transTime(transTime),
      skillId(skillId),
      shakeLv(shakeLv) {}

EvtInfosStruct EvtInfosStruct::Parse(std::string_view text) {
    rapidjson::Document document;
    // The length is passed because a string_view need not end in a zero byte. Empty text is a
    // parse error and throws below.
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        throw std::invalid_argument("an event file wants a JSON object");
    }
    EvtInfosStruct file;
    auto list = document.FindMember("evtInfos");
    if (list == document.MemberEnd()) {
        // An object without "evtInfos" is an empty track, not an error; the member with another
        // type than array throws.
        return file;
    }
    if (!list->value.IsArray()) {
        throw std::invalid_argument("an event file wants the array \"evtInfos\"");
    }
    for (const Json& event : list->value.GetArray()) {
        file.evtInfos.push_back(ReadEvent(event));
    }
    return file;
}

// Keeps the events in list order without sorting by time. An empty list gives {"evtInfos":[]},
// which Parse reads back as empty.
std::string EvtInfosStruct::ToJson() const {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    out.Key("evtInfos");
    out.StartArray();
    for (const EvtInfo& event : evtInfos) {
        WriteEvent(out, event);
    }
    out.EndArray();
    out.EndObject();
    return buffer.GetString();
}

void EvtInfo::Describe(TypeBuilder<EvtInfo>& type) {
    type.Field("evtType", &EvtInfo::evtType)
        .Field("posType", &EvtInfo::posType)
        .Field("pos", &EvtInfo::pos)
        .Field("rotate", &EvtInfo::rotate)
        .Field("scale", &EvtInfo::scale)
        .Field("fxIndex", &EvtInfo::fxIndex)
        .Field("time", &EvtInfo::time)
        .Field("transTime", &EvtInfo::transTime)
        .Field("skillId", &EvtInfo::skillId)
        .Field("shakeLv", &EvtInfo::shakeLv)
        .Constructor();
}

void RoleEditInfo::Describe(TypeBuilder<RoleEditInfo>& type) {
    type.Field("parent", &RoleEditInfo::parent).Field("self", &RoleEditInfo::self).Constructor();
}
