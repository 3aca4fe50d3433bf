# Writes a C program of about `lines` lines that parses as C (awk -v lines=N -f
# make_c_program.awk): functions with declarations, loops, conditions, calls, strings,
# numbers, comments and preprocessor lines, the same every time. make_source.awk's file is a
# stream of C words in no grammatical order, the worst case for a parser's error recovery;
# this one is source code as it is written.
BEGIN {
    srand(1)
    print "#include <stdio.h>"
    print "#include <string.h>"
    print "#define LIMIT 64"
    print ""
    n = 0
    for (f = 0; n < lines; f++) {
        printf "/* Function %d: adds up the values it is given. */\n", f
        printf "static int function_%d(const char *name, int count) {\n", f
        print "\tint total = 0;"
        print "\tchar buffer[LIMIT];"
        n += 4
        body = 4 + int(rand() * 10)
        for (b = 0; b < body; b++) {
            k = int(rand() * 5)
            if (k == 0) {
                printf "\tfor (int i = 0; i < count; ++i) {\n\t\ttotal += i * %d; // step\n\t}\n", b + 1
                n += 3
            } else if (k == 1) {
                printf "\tif (strlen(name) > %d && total != 0x%x) {\n\t\tprintf(\"%%s: %%d\\n\", name, total);\n\t}\n", b, b * 17
                n += 3
            } else if (k == 2) {
                printf "\twhile (total > %d) total /= 2;\n", 1000 * (b + 1)
                n += 1
            } else if (k == 3) {
                printf "\tsnprintf(buffer, sizeof buffer, \"value %%d of %s\", total);\n", "function_" f
                n += 1
            } else {
                printf "#ifdef DEBUG\n\tfprintf(stderr, \"%%s\\n\", buffer);\n#endif\n"
                n += 3
            }
        }
        print "\treturn total;"
        print "}"
        print ""
        n += 3
    }
}
