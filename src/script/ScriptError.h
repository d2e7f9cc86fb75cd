// Every error that ends the process goes through here: the message goes to standard output
// and the process ends with exit code 1. While a game runs, every one of them (a script error,
// a built-in method's own message, a lower layer's through FatalEnd) first prints the game,
// the active object and the running method.
#ifndef RUV_SCRIPT_SCRIPTERROR_H
#define RUV_SCRIPT_SCRIPTERROR_H

// The context below (only while a game runs), then the formatted text exactly as given; ends
// the process (code 1). The lower layers' FatalEnd prints the same context.
[[noreturn]] void FatalMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While a game runs: "\ngame : " game "\nclass : " active object "\nmethod: " call name
// " within " method name, then a line end. Nothing otherwise.
void PrintScriptContext();

// Context, a line end, message, a blank, argument, a line end; exit code 1.
[[noreturn]] void ScriptError(const char* message, const char* argument);
// Context, a line end, message, a line end; exit code 1.
[[noreturn]] void ScriptError(const char* message);
// Stack underflow: who ("PopArg", "InterpPop") followed by "  : stack pointer < 0".
[[noreturn]] void StackError(const char* who);

#endif
