; Preprocessor lines of C and C++ print in a style of their own: the directive and what a
; macro stands for. (The grammars' own queries style the directives as keywords.)
[
  "#include"
  "#define"
  "#if"
  "#ifdef"
  "#ifndef"
  "#elif"
  "#else"
  "#endif"
  (preproc_directive)
] @preprocessor

(preproc_arg) @preprocessor

(preproc_def
  name: (identifier) @constant.macro)

(preproc_function_def
  name: (identifier) @function.macro)
