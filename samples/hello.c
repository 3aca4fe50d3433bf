/* hello.c: a small program to try the listing printer on. */
#include <stdio.h>

static const char *greeting(int hour)
{
	if (hour < 12)
		return "Good morning";
	else if (hour < 18)
		return "Good afternoon";
	return "Good evening";
}

int main(int argc, char **argv)
{
	int hour = argc > 1 ? atoi(argv[1]) : 9;

	printf("%s, world!\n", greeting(hour));
	return 0;
}
