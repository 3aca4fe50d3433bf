# Writes a C-like source file of `lines` lines (awk -v lines=N -f make_source.awk), with
# tab indentation, blank lines and long lines, the same every time.
BEGIN {
    srand(1)
    split("int return for while if else static const char void buffer count index value " \
          "size_t std::string 0x1f ( ) { } ; = + -> // /* */ printf(\"%d\\n\",", words, " ")
    n = length(words)
    for (i = 1; i <= lines; i++) {
        depth = int(rand() * 4)
        line = ""
        for (d = 0; d < depth; d++) line = line "\t"
        count = int(rand() * 13)
        if (i % 97 == 0) count = 60
        for (w = 0; w < count; w++) line = line (w ? " " : "") words[int(rand() * n) + 1]
        print line
    }
}
