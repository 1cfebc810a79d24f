#autostart 10
10 ; NextBASIC
20 LET %i=%i+1: PROC main(): .ls -l
30 DEFPROC main(): PRINT "\A£": ENDPROC
#% number 1 0000050000
40 PRINT 5
#% variables 610000010000
