#pragma once
// Python's own codecs (base64, quopri, binascii, email.header) as the
// reference that the program's codecs are checked against. A test passes a
// Python function body over a bytes value `b` that returns bytes; every
// input runs through it in one python3 run, the values crossing as hex
// lines so that any byte survives the pipe.

#include <string>
#include <vector>

// The path of python3, "" when it is not installed.
std::string PythonProgram();

// Runs `def f(b): <body>` over each input; false (with the reason in
// *error) when python3 fails or answers with the wrong number of values.
bool RunPython(const std::string& body, const std::vector<std::string>& inputs, std::vector<std::string>& outputs,
               std::string* error);
