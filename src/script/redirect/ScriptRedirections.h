#pragma once

#include "script/lua/LuaDomain.h"

namespace Script::ScriptRedirections {

/// `Json.ToObject(text [, Class])`: reads JSON into objects of a script
/// class by its declared field types (a JSON array gives a list of them);
/// without a class, into plain tables.
void RegisterJsonMapper(LuaDomain& domain);

/// `Query(connection, Class)`: a query builder over the class's table of an
/// SQL connection. Column names must be declared fields of the class and are
/// quoted; values are always bound parameters.
void RegisterQueryBuilder(LuaDomain& domain);

}  // namespace Script::ScriptRedirections
