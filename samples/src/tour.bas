# A guided tour of what the viewer shows. Turned into samples/tour.hobeta
# by samples/make-samples.sh (zmakebas, then mkhobeta with autostart 10).
1 REM \{16}\{2}Kelmot\{16}\{7} tour: keywords, numbers, codes and comments
10 BORDER 0: PAPER 0: INK 7: CLS
20 PRINT AT 0,0;"\{16}\{6}KELMOT TOUR\{16}\{7}";TAB 20;"page 1"
30 LET score=0: LET lives=3: LET name$="Dizzy"
40 DIM a(10): DIM b$(5,8)
50 FOR i=1 TO 10: LET a(i)=i*i: NEXT i
60 PRINT "Squares: ";a(1);" ";a(2);" ";a(3)
70 LET tau=PI*2: LET half=0.5: LET big=1234567.89: LET neg=-273.15
80 IF score>100 THEN PRINT "High score!": GO TO 200
90 GO SUB 1000: IF lives<=0 THEN GO TO 9000
100 REM ---- this comment is hidden with F8 ----
110 POKE 23658,8: POKE 23609,20
120 RANDOMIZE USR 0
130 RANDOMIZE USR 15619: REM : LOAD "game" CODE
140 RANDOMIZE USR 15619: REM : CAT
150 PRINT INK 2; PAPER 6; BRIGHT 1;"Coloured text";INK 7; PAPER 0; BRIGHT 0
160 PRINT "\{17}\{1}\{16}\{6}Embedded colour codes\{17}\{0}\{16}\{7} in a string"
170 PRINT AT 10,5;"\{22}\{12}\{5}AT inside a string";"\{23}\{8}\{0}TAB too"
180 DATA 10,20,30,40,50,60,70,80,90,100,110,120,130,140,150,160,170,180,190,200
190 RESTORE 180: FOR j=1 TO 20: READ v: LET score=score+v: NEXT j
200 PRINT "This line is long enough to wrap onto a continuation line on an 80-column screen, and then some more to be sure"
210 LET x=SIN (PI/4)+COS (PI/3)+TAN 1+ASN 0.5+ACS 0.5+ATN 1+LN 10+EXP 1+SQR 2+INT 3.7+ABS -4+SGN -1
220 LET a$=STR$ 42+CHR$ 65+INKEY$: LET l=LEN a$: LET v=VAL "3+4": LET c=CODE "A"
230 LET m=PEEK 23672+256*PEEK 23673: LET u=USR "a": LET f=IN 254
240 IF NOT (x>=1 AND x<>2 OR x<=3) THEN STOP
250 OUT 254,7: BEEP 0.1,12: PAUSE 50
260 PLOT 128,88: DRAW 50,50: DRAW -50,50,PI: CIRCLE 128,88,40
270 LET w=BIN 10101010: LET s=SCREEN$ (0,0): LET p=POINT (0,0): LET t=ATTR (0,0)
280 DEF FN s(x)=x*x: LET q=FN s(7)
290 INPUT "Your name: ";n$: LPRINT n$: LLIST
300 OVER 1: INVERSE 1: FLASH 1: PRINT "effects": OVER 0: INVERSE 0: FLASH 0
310 LOAD "data" CODE 32768,1024: SAVE "data" CODE 32768,1024: VERIFY "data" CODE
320 MERGE "extra": CONTINUE: COPY : CLEAR 32767: NEW
330 REM A REM that runs on "with quotes" and : colons : that start no statement
340 PRINT "a REM inside a string is text: REM GO TO 10"
350 PRINT PRINT
360 GO TO GO SUB
1000 REM subroutine
1010 LET lives=lives-1
1020 RETURN
9000 PRINT AT 21,0;"Game over": RUN
9999 STOP
