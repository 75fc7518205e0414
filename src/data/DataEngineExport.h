#pragma once
// The engine's shared library is built with hidden visibility: a program or
// library that uses it sees only what is marked DATAENGINE_EXPORT. The
// headers of this folder are the engine's API and mark all they declare
// (the exception classes included, so that a catch clause in another library
// matches what the engine throws); the driver and translation folders are
// the engine's own, and mark only the few things the plant database's code
// needs, each with a comment saying who needs it.
//
//   class DATAENGINE_EXPORT Query { ... };
//   DATAENGINE_EXPORT QString quotedName(const QString& name);

#define DATAENGINE_EXPORT __attribute__((visibility("default")))
